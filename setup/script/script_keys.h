/*
 * Holds the fixed UTF-16 section names, setting keys and setting values that identify entries of
 * the setup script's settings list. Page names serve as sections for page settings and
 * page-enabled records. Global, page and compile keys pick a setting within their section, and the
 * value constants are text compared against or written into setting values. The script stores all
 * of these as GBK, so each must be encodable in GBK to match.
 */
#pragma once
// Section names, keys and fixed values of the setup script's settings.
namespace zuvo::setup::keys {

// Sections.
inline constexpr char16_t kGlobal[] = u"";
// The section of kSettingCompile records, which hold the compile keys below.
inline constexpr char16_t kCompile[] = u"Compile";
// Page captions are used as section names for kSettingPage and kSettingPageEnabled records.
inline constexpr char16_t kPageWelcome[] = u"欢迎页面";
inline constexpr char16_t kPageAgreement[] = u"安装协议";
inline constexpr char16_t kPageReadme[] = u"软件使用说明";
inline constexpr char16_t kPageStartMenu[] = u"开始菜单文件夹";
inline constexpr char16_t kPageComponents[] = u"安装组件包";
inline constexpr char16_t kPageFolder[] = u"安装文件夹";
inline constexpr char16_t kPageTasks[] = u"附加任务";
inline constexpr char16_t kPageSummary[] = u"确认安装";
inline constexpr char16_t kPageProgress[] = u"安装进程";
inline constexpr char16_t kPageFinish[] = u"安装结束";

// Global keys.
inline constexpr char16_t kProductName[] = u"产品名称";
inline constexpr char16_t kProductVersion[] = u"产品版本号";
inline constexpr char16_t kAuthorName[] = u"作者名称";
inline constexpr char16_t kAuthorUrl[] = u"作者网站";
inline constexpr char16_t kShowLoadProgress[] = u"显示加载进度";
inline constexpr char16_t kBackgroundImage[] = u"背景图片";
inline constexpr char16_t kBackgroundMusic[] = u"背景音乐";
inline constexpr char16_t kStartMessage[] = u"安装前，弹出信息提示";
inline constexpr char16_t kRebootWhenDone[] = u"完成后，重启操作系统";
inline constexpr char16_t kFinishMessage[] = u"完成后，弹出提示信息";
inline constexpr char16_t kFinishUrl[] = u"完成后，弹出网页链接";

// Page keys.
inline constexpr char16_t kPicture[] = u"图片";
inline constexpr char16_t kCompanyName[] = u"公司名称";
inline constexpr char16_t kLink[] = u"网址链接";
inline constexpr char16_t kAgreementFile[] = u"协议文件";
inline constexpr char16_t kReadmeFile[] = u"说明文件";
inline constexpr char16_t kDefaultFolderName[] = u"默认文件夹名";
inline constexpr char16_t kAllowFolderNameChange[] = u"允许用户修改文件夹名称";
inline constexpr char16_t kShowUserOptions[] = u"显示用户设置选项";
inline constexpr char16_t kDefaultInstallPath[] = u"默认安装路径";
inline constexpr char16_t kAllowInstallPathChange[] = u"允许用户修改安装路径";
// Under the kPageFolder section, this key carries the install-folder search read into
// TCOMPILE_INSSEARCH_PARMS.
inline constexpr char16_t kInstallSearch[] = u"自动定位默认安装路径";
inline constexpr char16_t kDesktopShortcut[] = u"创建桌面快捷方式";
inline constexpr char16_t kQuickLaunchShortcut[] = u"创建快速启动栏快捷方式";
inline constexpr char16_t kShowInstallDetails[] = u"显示安装详细信息";
inline constexpr char16_t kRunApp[] = u"启动应用程序";
inline constexpr char16_t kHomePage[] = u"设置默认主页";
inline constexpr char16_t kReadme[] = u"启动Readme文件";

// Compile keys.
inline constexpr char16_t kUninstaller[] = u"卸载程序";
inline constexpr char16_t kUninstallerName[] = u"卸载程序名称";
inline constexpr char16_t kUninstallerDir[] = u"卸载程序存放位置";
inline constexpr char16_t kUninstallerShortcutDir[] = u"卸载程序快捷方式存放位置";
inline constexpr char16_t kLanguages[] = u"多语言包";

// Values and placeholders.
inline constexpr char16_t kYes[] = u"是";
inline constexpr char16_t kEnabled[] = u"启用";
// This is kProductName wrapped in percent signs, so it must change if that key's text changes.
inline constexpr char16_t kProductPlaceholder[] = u"%产品名称%";
inline constexpr char16_t kDefaultLanguage[] = u"中文简体";

}  // namespace zuvo::setup::keys
