#pragma once

class QAbstractItemView;
class QAbstractScrollArea;

// Where a click leaves the keyboard focus. Qt gives it to the control under
// the pointer or, when that takes no focus on a click, to the nearest one
// above it that does: a click on a page's label, caption, picture, panel or
// blank space would give it to the page's scroll box, a click on the
// navigator's empty area to the navigator. The field the user was typing
// into would lose it, the keys typed next would go nowhere, and Tab would go
// on from the top of the page.

// A page's scroll box: a click on what in it takes no focus leaves the focus
// where it is, if that is in the box. From outside it (the navigator, no
// control at all) the box takes the focus, so that the keys that scroll a
// page reach the page clicked on rather than move the navigator. Tab passes
// the box by.
void KeepFocusOnClicksInBox(QAbstractScrollArea *box);

// A view whose items take the focus when clicked, its empty area not; Tab
// still reaches it.
void TakeFocusOnItemsOnly(QAbstractItemView *view);
