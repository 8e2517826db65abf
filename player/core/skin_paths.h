/*
 * Holds skin image paths relative to the program folder, with backslash separators. The folder is
 * spelled "pondrix" in some entries and "Pondrix" in others, exactly as written here.
 * PlayerSkinPaths returns them as a single list.
 */
#pragma once
// Every skin file the player reads, relative to its program folder.
#include <string_view>
#include <vector>

namespace zuvo::player {

struct SkinPaths {
  static constexpr std::u16string_view kClose = u"Skin\\DefaultSkin\\pondrix\\close.bmp";
  static constexpr std::u16string_view kMinMax = u"Skin\\DefaultSkin\\pondrix\\minmax.bmp";
  static constexpr std::u16string_view kMin = u"Skin\\DefaultSkin\\pondrix\\min.bmp";
  static constexpr std::u16string_view kTool = u"Skin\\DefaultSkin\\pondrix\\tool.bmp";
  // The toolbar is drawn from three pieces: left cap, stretched middle and right cap.
  static constexpr std::u16string_view kToolbarLeft = u"Skin\\DefaultSkin\\InitImages\\Pan_Button_left.bmp";
  static constexpr std::u16string_view kToolbarRight = u"Skin\\DefaultSkin\\InitImages\\Pan_Button_Right.bmp";
  static constexpr std::u16string_view kToolbarMiddle = u"Skin\\DefaultSkin\\InitImages\\Pan_Button_middle.bmp";
  // Icons for the four toolbar buttons.
  static constexpr std::u16string_view kClearCache = u"Skin\\DefaultSkin\\Pondrix\\tool_clearcache.bmp";
  static constexpr std::u16string_view kHome = u"Skin\\DefaultSkin\\Pondrix\\tool_home.bmp";
  static constexpr std::u16string_view kCustomer = u"Skin\\DefaultSkin\\Pondrix\\tool_customer.bmp";
  static constexpr std::u16string_view kPay = u"Skin\\DefaultSkin\\Pondrix\\tool_pay.bmp";
  static constexpr std::u16string_view kLogo = u"Skin\\DefaultSkin\\Ico\\Pondrix_Logo.bmp";
  // Read by the controls themselves: the frame and the tab strip's looks.
  static constexpr std::u16string_view kFrame = u"Skin\\DefaultSkin\\pondrix\\bgpf.bmp";
  // The tab strip has two looks, each in its own file.
  static constexpr std::u16string_view kTabsFirstLook = u"Skin\\DefaultSkin\\MainMenu.bmp";
  static constexpr std::u16string_view kTabsSecondLook = u"Skin\\DefaultSkin\\PondrixMenu.bmp";
};

std::vector<std::u16string_view> PlayerSkinPaths();

}  // namespace zuvo::player
