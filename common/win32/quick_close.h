#pragma once
// Closing top-level windows without Wine's wait. With no window manager (Wine
// on a bare X display) hiding or destroying a shown top-level window waits
// about 2 s for the manager's answer that never comes. A window marked hidden
// first is only removed; what lay beneath it is then repainted, as hiding it
// would have done. On Windows the user sees the same as before.
#include <windows.h>
#include <shellapi.h>

namespace zuvo {

// Destroys a top-level window (and its children) so; a child window is
// simply destroyed.
void DestroyTopLevelNow(HWND window);

// From now on, whenever the window hides itself (a tooltip's tip when the
// pointer leaves or presses), it is marked hidden first, so the hide does not
// wait either; what lay beneath is repainted after it.
void HideWithoutWait(HWND window);

// Hides a shown top-level window that Wine hands to the window manager (one
// the user activates: the main window, a menu form). Marking it hidden does
// not take it off such a display, and the real hide waits for the manager's
// answer; so the window gets an empty region at once (gone from the screen,
// what lay beneath shows) and the real hide follows from a posted message,
// after the caller's click has returned. Once hidden the window gets its own
// region back (none, if it had none), so the next show draws it whole.
// IsWindowVisible stays true until the posted hide has run.
void HideOffScreenNow(HWND window);

// MessageBoxW whose box is marked hidden as it ends, for the same reason.
int MessageBoxNow(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Removes a tray icon. Wine's stand-in tray (a window of its own when the
// display has no tray) hides itself when its last icon goes, and the removal
// answers only after that hold: the removal is sent from a helper thread and
// not waited for here. The tray still removes the icon in the order it was
// asked to, before any icon a later start adds.
void DeleteTrayIconNow(const NOTIFYICONDATAW& icon);

// Waits, up to limitMs, for the removals DeleteTrayIconNow started. Called
// before the process ends: a removal still unsent when the process goes
// leaves its icon in the tray until the pointer passes over it.
void FinishTrayIconRemovals(DWORD limitMs);

}  // namespace zuvo
