#pragma once

class QMainWindow;

// Places a fixed-size main window centred in the available area of its
// screen. When the window, its frame included, is larger than that area (a
// small screen, a large scale factor), its content goes into a scroll area
// instead, the window is made as large as the area allows and put in its
// top-left corner: the title bar shows, and the focus or the scroll bars
// bring every control into view. Checked again once the window is shown and
// its real frame is known.
void fitOnScreen(QMainWindow *window);
