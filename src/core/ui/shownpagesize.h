#pragma once

class QStackedWidget;

// A stack of pages as small as the page it shows: a page out of view (a
// waybill's wide frame behind the lists) does not hold the window's least
// width, so a drawer beside the lists still fits the screen. Each page takes
// its own size policy back when it is shown; the pages are added first.
void SizeByShownPage(QStackedWidget *stack);
