// Splits an .ico into the icon theme's PNGs at build time, so that no copy is checked in to drift
// from the .ico: ico_to_png ICO OUT_DIR NAME writes OUT_DIR/<W>x<H>/apps/NAME.png for each size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QSize>
#include <cstdio>

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "ico_to_png: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const QCoreApplication app(argc, argv);  // for the image format plugins
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4) return fail(QStringLiteral("usage: ico_to_png ICO OUT_DIR NAME"));
  const QString& ico = args[1];
  const QDir out(args[2]);
  const QString& name = args[3];

  QImageReader reader(ico, "ico");
  const int count = reader.imageCount();
  if (count <= 0) return fail(ico + QStringLiteral(": ") + reader.errorString());
  QSet<QSize> written;
  for (int i = 0; i < count; ++i) {
    if (!reader.jumpToImage(i)) return fail(ico + QStringLiteral(": no image %1").arg(i));
    const QImage image = reader.read();
    if (image.isNull()) return fail(ico + QStringLiteral(": ") + reader.errorString());
    if (image.width() != image.height())
      return fail(ico + QStringLiteral(": image %1 is not square").arg(i));
    // The first image of a size is the one kept, as Qt's own icon loading does.
    if (written.contains(image.size())) continue;
    const QString size = QStringLiteral("%1x%1").arg(image.width());
    const QString dir = out.filePath(size + QStringLiteral("/apps"));
    const QString png = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!QDir().mkpath(dir) || !image.save(png, "PNG"))
      return fail(png + QStringLiteral(": not written"));
    written.insert(image.size());
  }
  return 0;
}
