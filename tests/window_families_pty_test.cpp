// The real window on the real serial stack, a model of each family chosen in its Module menu,
// with an 'e32ctl emulate --model' of that model behind a pseudo-terminal: Read, Write, Version
// and Defaults as the family has them.
#include <QTemporaryDir>

#include "tests/support/e32ctl_process.hpp"
#include "tests/support/family_window.hpp"

namespace e32::testing {
namespace {

// ---- On a pseudo-terminal: the real serial stack, the emulator behind it --------------------

class PtyFamily : public FamilyWindow, public ::testing::WithParamInterface<FamilyCase> {
 protected:
  void SetUp() override { make_window(link::make_system_serial()); }
};

TEST_P(PtyFamily, ReadWriteVersionAndDefaultsReachTheModuleOnTheLine) {
  QTemporaryDir dir;
  Emulator emulator;
  ASSERT_TRUE(
      emulator.start(dir.filePath("m"), {"--model", QString::fromUtf8(GetParam().model.data())}));
  choose(GetParam().model);
  window->port_var.set(QString::fromStdString(emulator.device));
  connect_port();
  drive(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Families, PtyFamily, ::testing::ValuesIn(kFamilies), case_name);

}  // namespace
}  // namespace e32::testing
