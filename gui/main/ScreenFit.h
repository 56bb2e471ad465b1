#pragma once

class QMainWindow;

class QRect;

// Places a fixed-size main window centred in the available area of its
// screen. When the window, its frame included, is larger than that area (a
// small screen, a large scale factor), its content goes into a scroll area
// instead, the window is made as large as the area allows and put in its
// top-left corner: the title bar shows, the content opens scrolled to
// `showFirst` (in the content's coordinates; as much of it as there is
// room for, from its top-left corner), and the focus or the scroll bars
// bring every control into view. Checked again once the window is shown
// and its real frame is known.
void fitOnScreen(QMainWindow *window, const QRect &showFirst);
