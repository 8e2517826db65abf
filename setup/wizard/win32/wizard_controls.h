#pragma once
// The wizard's controls: the 宋体 fonts, transparent labels drawn over the
// picture of the window beneath them, and small makers for the standard
// controls at their design places.
#include <windows.h>

#include <string>

namespace zuvo::setup {

// A container answers with its background for the child's rectangle:
// WPARAM the child's DC, LPARAM the child. Unanswered: the form colour.
inline constexpr UINT kMsgPaintBackdrop = WM_APP + 0x31;

enum LabelStyle : unsigned {
  kLabelPlain = 0,
  kLabelBold = 1,
  kLabelLarge = 2,         // -16 bold title
  kLabelWrap = 4,          // wraps inside its box (a fixed box always wraps)
  kLabelPathEllipsis = 8,  // one line, a path ellipsis
  kLabelAutoSize = 16,     // no design size: the box follows the text
  kLabelLink = 32,         // underlined, hand cursor
  kLabelNoUnderline = 64,  // with kLabelLink: the plain font
  kLabelMnemonic = 128,    // "&" underlines the next letter ("&&" is one "&"): texts of the language table
};

struct WizardFonts {
  HFONT normal, bold, large, link;
};
// 宋体 -12 with the GB2312 character set, made once.
const WizardFonts& Fonts();

// A label at its design place. Clicks come to the parent as
// WM_COMMAND(id, STN_CLICKED); autosize labels are clamped to `maxRight`.
// A label with a design box keeps it while its text fits; a text that needs
// more room at the label's font gets it (FitLabelBox). WM_GETFONT answers
// the font the label draws with.
HWND CreateLabel(HWND parent, int id, int x, int y, int width, int height, const std::wstring& text, unsigned style,
                 int maxRight = 0);
// Sets the text; the label repaints the picture beneath it, so no old text
// stays under the new. An autosize label takes its new size.
void SetLabelText(HWND label, const std::wstring& text);
// Sizes a label with a design box to hold its whole text: it grows downwards,
// then wider, then upwards, each only into space of its parent that no other
// visible control takes; a text that fits keeps the design box. A grown box
// stays above its parent's last kLabelBottomMargin rows.
void FitLabelBox(HWND label);
// The wizard's pictures draw their rule above the button bar in a page's last
// rows: a text line over it looks cut off.
inline constexpr int kLabelBottomMargin = 3;
// The DrawText flags the label draws its text with.
UINT LabelDrawFlags(HWND label);
void SetLabelColor(HWND label, COLORREF color);
// Link labels: colour while the mouse is over and after it left.
void SetLinkColors(HWND label, COLORREF hover, COLORREF normal);
bool IsLabel(HWND window);

HWND CreateControl(HWND parent, const wchar_t* cls, int id, int x, int y, int width, int height, const std::wstring& text,
                   DWORD style, DWORD exStyle = 0);
HWND CreatePushButton(HWND parent, int id, int x, int y, int width, int height, const std::wstring& text);
HWND CreateCheckBox(HWND parent, int id, int x, int y, int width, int height);

// The longest start of `text` that, wrapped in the DC's font, fits a box of
// this size with "…" after it (the text itself when it fits). `prefix`: "&"
// marks an access letter rather than showing.
std::wstring FitWrappedText(HDC dc, const std::wstring& text, int width, int height, bool prefix = false);
// "&" doubled, so a text from outside (a product name) shows as it is inside
// a text drawn with access letters.
std::wstring EscapeMnemonics(const std::wstring& text);

// The text of a window as it is now.
std::wstring WindowText(HWND window);

// Paints what lies beneath `child` in its container (kMsgPaintBackdrop).
void PaintBackdrop(HWND child, HDC dc);

// Dispatches the waiting messages once (the progress and search reports).
void PumpPendingMessages();
// A WM_QUIT met by PumpPendingMessages, kept for the modal loop.
bool QuitSeen();

// A plain container window class (pages, panels) that forwards commands and
// notifications to a handler object; registered once.
const wchar_t* ContainerClass();

}  // namespace zuvo::setup
