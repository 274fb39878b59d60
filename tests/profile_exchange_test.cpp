// Profiles between the real window and the e32ctl process, over a module emulated on a
// pseudo-terminal: each program takes the other's files.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/support/pty_module.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

struct Finished {
  int status = -1;
  QByteArray out;
  QByteArray err;
};

Finished e32ctl(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(E32CTL), args);
  EXPECT_TRUE(p.waitForStarted(5000));
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(30000)) << args.join(' ').toStdString();
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

class ProfileExchange : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  QStringList on_module(const QStringList& args) const {
    return QStringList{"--port", QString::fromStdString(module.port_name())} + args;
  }
  QTemporaryDir dir;
  PtyModule module;  // C0 00 00 1A 17 44
};

TEST_F(ProfileExchange, AProfileSavedByTheWindowIsOneE32ctlWrites) {
  window->_write_form(kThirdFrameForm);  // C2 01 02 BD 17 BF
  const QString path = dir.filePath("third.json");
  dialogs->files.push_back(path);
  menu_item(*window, "File", "Save Profile As…")->trigger();
  ASSERT_TRUE(QFile::exists(path));

  const Finished run = e32ctl(on_module({"write", path}));
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // The module reports its record with the saved head, whichever head wrote it.
  EXPECT_EQ(hex_text(module.params()), "C0 01 02 BD 17 BF");
}

TEST_F(ProfileExchange, AReadOfE32ctlOpensInTheWindow) {
  const Finished run = e32ctl(on_module({"read", "--json"}));
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  ASSERT_TRUE(run.out.contains("\"frame\"")) << run.out.toStdString();
  const QString path = dir.filePath("read.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(run.out);
  file.close();

  window->_write_form(kThirdFrameForm);
  window->_load_profile(path);
  EXPECT_TRUE(dialogs->shown.empty()) << dialogs->shown.front().text;
  // The module's record, read in the band the module reported.
  FormTexts want = kDefaults400;
  want.chan = "23";
  want.fec = "On (default)";
  EXPECT_EQ(window->_form_texts(), want);
}

}  // namespace
}  // namespace e32::testing
