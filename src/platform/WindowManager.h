#pragma once

#include <QPoint>
#include <optional>

class QWidget;

// What the program asks of the window manager for its top-level windows:
// where the frame it draws around a window goes, and that taskbars leave a
// window out.

// Places a top-level window that is about to be shown for the first time: the
// outer top-left corner of the frame the window manager draws around it at
// `outerTopLeft`, or, without one, the whole frame centred on the desktop. The
// frame is the one the window manager tells beforehand, or where it cannot,
// the frame it drew around a model window shown before (UseFrameAsModel).
void PlaceOuterFrame(QWidget* window, std::optional<QPoint> outerTopLeft);

// Makes the frame around `window`, once it has been shown, the model for the
// frames of windows placed later.
void UseFrameAsModel(QWidget* window);

// Marks a window that is not mapped yet as one that taskbars leave out, where
// the window system has a convention for it.
void SkipTaskbar(QWidget* window);
