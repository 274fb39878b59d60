/*
 * Shows the window's questions, notices and file choosers as modal Qt dialogs, each call returning
 * only once the user has closed its dialog. Callers reach them through the Dialogs interface,
 * whose one implementation here keeps no state between calls. Opening and saving share one helper
 * that differs only by accept mode.
 */
#include "window/dialogs.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace e32 {
namespace {

std::optional<QString> ask_file(QWidget* parent, const FileRequest& request,
                                QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title, request.start, request.filter);
  dialog.setAcceptMode(mode);
  // Saving must accept a name that does not exist yet; opening must not.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // With the suffix "ini", a typed "module" comes back as "module.ini".
  dialog.setDefaultSuffix(request.suffix);
  // Cancelling and an empty selection both give nullopt, so front() below has an element to
  // return.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

class MessageBoxes final : public Dialogs {
 public:
  void error(QWidget* parent, const QString& title, const QString& text) override {
    QMessageBox::critical(parent, title, text);
  }
  void warning(QWidget* parent, const QString& title, const QString& text) override {
    QMessageBox::warning(parent, title, text);
  }
  bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
    // No is the default: a reflexive Enter must not send anything to a module.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
  }
  void about(QWidget* parent, const QString& title, const QString& text) override {
    QMessageBox::about(parent, title, text);
  }
  void document(QWidget* parent, const QString& title, const QString& markdown) override {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* page = new QTextBrowser;
    page->setMarkdown(markdown);
    page->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // A Close button has the reject role, so the box emits rejected; without this connection
    // pressing it would leave the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    // Adding the widgets to the layout makes the dialog their parent, which deletes them when it
    // goes out of scope.
    layout->addWidget(page);
    layout->addWidget(buttons);
    // Wide enough for the table's rows, tall enough for the whole page at the desktop's font.
    const int width = QFontMetrics(page->font()).averageCharWidth() * 100;
    // The height read below depends on where lines wrap, so the width is set first. At 7 pixels a
    // character the text is 700 wide, and a 1 pixel frame makes the minimum 702.
    page->document()->setTextWidth(width);
    const int frame = 2 * page->frameWidth();
    page->setMinimumSize(width + frame,
                         static_cast<int>(page->document()->size().height()) + frame);
    dialog.exec();
  }
  std::optional<QString> file_to_open(QWidget* parent, const FileRequest& request) override {
    return ask_file(parent, request, QFileDialog::AcceptOpen);
  }
  std::optional<QString> file_to_save(QWidget* parent, const FileRequest& request) override {
    return ask_file(parent, request, QFileDialog::AcceptSave);
  }
};

}  // namespace

std::shared_ptr<Dialogs> make_message_boxes() { return std::make_shared<MessageBoxes>(); }

}  // namespace e32
