#pragma once
// The window's pictures and cursors, drawn from the SVG sources compiled in as resources.

#include <QCursor>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;
class QSvgRenderer;

#include "window/controls.h"

namespace ks::views::qt {

// A view speaks the window model's names.
using namespace ks::window;

// ":/pics/<name>.svg" of a picture id; empty for Pic::None.
QString PicResource(Pic pic);

// Renders pictures for one window and keeps them, since the same few are drawn at every sync.
class Pictures {
 public:
  Pictures();
  ~Pictures();

  // The picture at `size` logical pixels, rendered for a device pixel ratio so that it stays sharp
  // on high-density screens. A missing source gives a plain placeholder with the picture's name.
  QPixmap get(Pic pic, QSize size, qreal dpr);

  // Draws the picture straight onto `painter`, scaled to `target`, keeping no image of it: for the
  // window's background, which would otherwise be held as large as the window a second time
  // beside the window's own buffer. The painter's clip limits the work to what is repainted.
  void paint(QPainter& painter, Pic pic, const QRectF& target);

  // The pointer for a control or the window's background.
  QCursor cursor(Cursor cursor, qreal dpr);

 private:
  QHash<QString, QPixmap> cache_;
  Pic painted_ = Pic::None;
  std::unique_ptr<QSvgRenderer> painter_;
  QCursor pick_;
  qreal pickDpr_ = 0;
};

}  // namespace ks::views::qt
