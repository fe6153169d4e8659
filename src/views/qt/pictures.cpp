/*
 * Maps picture ids to SVG resources and draws them at any size. Pictures::paint draws straight
 * onto a painter through one kept QSvgRenderer, reused while the same picture is asked for again;
 * when the source cannot be read it draws a pixmap from get instead. get caches rendered pixmaps
 * by id, logical size and device pixel ratio, so each combination is rendered once. cursor renders
 * the hand pointer from its SVG and keeps it for the last ratio.
 */
#include "views/qt/pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <utility>

// The resources live in a static library; naming them here keeps the linker from dropping them.
static void InitKitsmithResources() { Q_INIT_RESOURCE(kitsmith); }

namespace ks::views::qt {
namespace {

QString Name(Pic pic) {
  const char* name = PicAssetName(pic);
  // An id with no asset name gives an empty string, which PicResource turns into no resource.
  return name ? QString::fromLatin1(name) : QString();
}

QPixmap Render(const QString& resource, const QString& label, QSize size, qreal dpr) {
  // Sized in device pixels but tagged with the ratio: 32x32 at ratio 2 gives 64x64 pixels laid out
  // as 32x32.
  QPixmap pixmap(size * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QSvgRenderer renderer(resource);
  if (renderer.isValid()) {
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  } else {
    // Keeps the window usable and every item recognisable while a picture is missing.
    painter.fillRect(QRect(QPoint(0, 0), size), QColor(40, 44, 52));
    painter.setPen(QColor(120, 200, 255));
    // One pixel less, so that the right and bottom edges of the outline fall inside the pixmap.
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter | Qt::TextWordWrap, label);
  }
  return pixmap;
}

}  // namespace

QString PicResource(Pic pic) {
  const QString name = Name(pic);
  return name.isEmpty() ? QString() : QStringLiteral(":/pics/%1.svg").arg(name);
}

Pictures::Pictures() { InitKitsmithResources(); }

Pictures::~Pictures() = default;

void Pictures::paint(QPainter& painter, Pic pic, const QRectF& target) {
  if (pic == Pic::None || target.isEmpty()) return;
  // Rebuilt only when the picture changes; an invalid renderer is kept too, so a missing source is
  // not reloaded on each paint.
  if (pic != painted_ || !painter_) {
    painter_ = std::make_unique<QSvgRenderer>(PicResource(pic));
    painted_ = pic;
  }
  if (painter_->isValid()) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter_->render(&painter, target);
    painter.restore();
  } else {
    painter.drawPixmap(target.toAlignedRect(),
                       get(pic, target.size().toSize(), painter.device()->devicePixelRatioF()));
  }
}

QPixmap Pictures::get(Pic pic, QSize size, qreal dpr) {
  if (pic == Pic::None || size.isEmpty()) return {};
  // Picture 3 at 32x32 on ratio 2 gives the key "3/32x32/2"; entries stay until the Pictures
  // object is destroyed.
  const QString key =
      QStringLiteral("%1/%2x%3/%4").arg(int(pic)).arg(size.width()).arg(size.height()).arg(dpr);
  auto it = cache_.constFind(key);
  if (it != cache_.constEnd()) return *it;
  QPixmap pixmap = Render(PicResource(pic), Name(pic), size, dpr);
  cache_.insert(key, pixmap);
  return pixmap;
}

QCursor Pictures::cursor(Cursor cursor, qreal dpr) {
  switch (cursor) {
    case Cursor::SizeAll: return QCursor(Qt::SizeAllCursor);
    case Cursor::Hand: {
      const QString resource = QStringLiteral(":/pics/cursor_pick.svg");
      if (!QFile::exists(resource)) return QCursor(Qt::PointingHandCursor);
      // pickDpr_ starts at 0, so the first call always renders; a screen with another ratio
      // renders it again, with the hotspot at the centre.
      if (pickDpr_ != dpr) {
        pick_ = QCursor(Render(resource, QString(), QSize(32, 32), dpr), 16, 16);
        pickDpr_ = dpr;
      }
      return pick_;
    }
    case Cursor::Default: break;
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace ks::views::qt
