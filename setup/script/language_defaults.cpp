// Built-in texts of the wizard (each control's design caption) and the
// shipped language file with its simplified-Chinese, traditional-Chinese and
// English sections.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/script/gbk.h"
#include "setup/script/language_texts.h"

namespace zuvo::setup {
namespace {

// Where a row goes: in both language files, or in the product's file only
// (the folder dialog's prompt and the cancel question, which the shipped file
// leaves to their built-in texts, and the texts of the failure page and the
// folder checks, which it predates).
enum Where { kShipped, kProductOnly };

// One wizard text: its id, the built-in text used when no language file supplies one, and the
// three texts the shipped file writes under [CN], [HK] and [EN]. ProductText reuses these fields
// for the product's file, putting the design text in place of the empty CN labels and the
// kProductHk text in place of the empty HK labels.
struct TextRow {
  // Every id in the table has three digits, so the string comparison in IsLabelText orders ids as
  // numbers: "036" and "037" count as labels, "038" does not.
  std::u16string_view id;
  std::u16string_view design;  // built-in default
  std::u16string_view cn;      // shipped [CN]; 001-037 are present but empty
  std::u16string_view hk;      // shipped [HK]
  std::u16string_view en;      // shipped [EN]
  // AppendSection writes only kShipped rows; ProductLanguageFileText writes every row whatever
  // this value is.
  Where where = kShipped;
};

// Rows are in id order and each id occurs once. DefaultText and ProductLanguageText stop at the
// first matching row, and both files and WizardTextIds list the rows in this order. Row 044 has an
// empty design text, so DefaultText(u"044") is empty even though the id is known.
constexpr TextRow kTexts[] = {
    {u"001", u"欢迎使用“%s”安装向导", u"", u"", u"Welcome to the %s Setup Wizard"},
    {u"002", u"欢迎使用“%s”，这个向导将指引您完成对“%s”的安装进程。", u"", u"",
     u"This wizard will guide you through the installation of %s."},
    {u"003", u"在开始安装之前，建议先关闭其它应用程序，这将使安装向导能顺利安装所有文件。\r\n\r\n点击[下一步(&N)>]将继续。", u"", u"",
     u"It is recommended that you close all other applications before continuing. Click Next to continue."},
    {u"004", u"软件许可协议书", u"", u"", u"License Agreement"},
    {u"005", u"请在继续安装之前，详细阅读下面协议", u"", u"", u"Please read the following agreement before continuing."},
    {u"006", u"请仔细阅读该协议  按[PgDn]向上卷动页面", u"", u"", u"Press Page Down to see the rest of the agreement."},
    {u"007", u"如果您已仔细阅读，并同意该协议，单击[我同意(&T)]按钮继续安装，如果您选定取消， 安装程序将会关闭。必须要同意该协议才能安装",
     u"", u"", u"If you accept the terms of the agreement, click I Agree to continue. You must accept the agreement to install."},
    {u"011", u"软件自述说明", u"", u"", u"Read Me"},
    {u"012", u"该信息是对软件使用的说明，请详细阅读。", u"", u"", u"Please read the following information about the software."},
    {u"013", u"请仔细阅读该说明  按[PgDn]向上卷动页面", u"", u"", u"Press Page Down to see the rest of the text."},
    {u"014", u"如果你已仔细阅读，单击[下一步(&N)>]按钮继续安装，如果你选定取消, 安装程序将会关闭。", u"", u"",
     u"When you have read the text, click Next to continue. Cancel closes Setup."},
    {u"015", u"选择开始菜单文件夹", u"", u"", u"Select Start Menu Folder"},
    {u"016", u"您想在哪里创建程序的快捷方式？", u"", u"", u"Where should Setup place the program's shortcuts?"},
    {u"017", u"安装程序将创建程序的快捷方式到下面的开始菜单文件夹中。", u"", u"",
     u"Setup will create the program's shortcuts in the following Start Menu folder."},
    {u"018", u"单击“下一步”按钮继续，如果您想选择其它的文件夹请点击“浏览”按钮。", u"", u"",
     u"Click Next to continue. To choose another folder, click Browse."},
    {u"019", u"选择安装组件", u"", u"", u"Select Components"},
    {u"020", u"选择你要安装的哪些组件", u"", u"", u"Which components should be installed?"},
    {u"021", u"选择您想要安装的组件，点击[下一步]继续。", u"", u"", u"Select the components you want to install, then click Next."},
    {u"022", u"选择软件的安装目录", u"", u"", u"Select Destination Folder"},
    {u"023", u"请选择安装目录，如不选择安装向导将选择默认的目录进行安装", u"", u"",
     u"Choose the folder to install into; otherwise Setup uses the default folder."},
    {u"024", u"安装程序将安装“%s”到下列文件夹中。", u"", u"", u"Setup will install %s into the following folder."},
    {u"025", u"单击“下一步”按钮继续，如果您想选择其它的文件夹请点击“浏览”按钮。", u"", u"",
     u"Click Next to continue. To choose another folder, click Browse."},
    {u"026", u"附加任务", u"", u"", u"Additional Tasks"},
    {u"027", u"您想要安装程序执行哪些任务？", u"", u"", u"Which additional tasks should Setup perform?"},
    {u"028", u"选择您想要安装程序在安装“%s”的时候执行的附加任务，点击“下一步”按钮继续后面的操作。", u"", u"",
     u"Select the additional tasks Setup should perform while installing %s, then click Next."},
    {u"029", u"附加快捷方式：", u"", u"", u"Additional shortcuts:"},
    {u"030", u"准备安装", u"", u"", u"Ready to Install"},
    {u"031", u"安装程序现在开始准备安装“%s”到您的电脑中", u"", u"", u"Setup is now ready to install %s on your computer."},
    {u"032",
     u"点击“安装”按钮继续安装程序，如果您要改变之前设置，请点击“上一步”按钮。在安装过程中，请不要强制中断或是退出安装进程，否则会导致程序不能正常被卸载。",
     u"", u"",
     u"Click Install to continue, or Back to change any settings. Do not interrupt the installation, or the program may not uninstall "
     u"properly."},
    {u"033", u"安装程序正在进行安装操作，请稍候...", u"", u"", u"Installing, please wait..."},
    {u"034", u"安装过程中，请不要强制退出安装向导。否则会导致文件安装不完整", u"", u"",
     u"Do not quit Setup during the installation, or the files may be incomplete."},
    {u"035", u"“%s”安装向导已完成安装", u"", u"", u"Completing the %s Setup Wizard"},
    {u"036", u"安装程序已在您电脑中成功安装了“%s”，此应用程序可通过快捷方式启动运行。", u"", u"",
     u"Setup has installed %s on your computer. Start it from its shortcuts."},
    {u"037", u"点击“完成”按钮退出安装向导", u"", u"", u"Click Finish to exit Setup."},
    {u"038", u"<-上一步(&P)", u"<-上一步(&P)", u"<-上一步(&P)", u"<- &Back"},
    {u"039", u"下一步(&N)->", u"下一步(&N)->", u"下一步(&N)->", u"&Next ->"},
    {u"040", u"取消(&C)", u"取消(&C)", u"取消(&C)", u"&Cancel"},
    {u"041", u"我同意(&T)", u"我同意(&T)", u"我同意(&T)", u"I &Agree"},
    {u"042", u"安装(&I)", u"安装(&I)", u"安裝(&I)", u"&Install"},
    {u"043", u"完成(&F)", u"完成(&F)", u"完成(&F)", u"&Finish"},
    {u"044", u"", u"创建开始菜单快捷方式", u"創建開始菜單快捷方式", u"Create Start Menu shortcuts"},
    {u"047", u"所需空间大小", u"所需空间大小：", u"所需空間大小：", u"Space required:"},
    {u"048", u"安装所需空间大小", u"安装所需空间大小", u"安裝所需空間大小", u"Space required by the installation"},
    {u"049", u"目标驱动器剩余空间", u"目标驱动器剩余空间", u"目標驅動器剩餘空間", u"Free space on the target drive"},
    {u"050", u"创建桌面快捷方式", u"创建桌面的快捷方式", u"創建桌面的快捷方式", u"Create a desktop shortcut"},
    {u"051", u"创建快速启动栏快捷方式", u"创建快速启动栏的快捷方式", u"創建快速啟動欄的快捷方式", u"Create a Quick Launch shortcut"},
    {u"052", u"语言选择", u"语言选择", u"語言選擇", u"Select Language"},
    {u"053", u"请选择安装向导在安装设置过程中，所显示的语言类型。", u"请选择安装向导在安装设置过程中，所显示的语言类型。",
     u"請選擇安裝向導在安裝設置過程中，所顯示的語言類型。", u"Select the language to use during the installation."},
    {u"054", u"安装程序正在读取资源文件，请稍后...", u"安装程序正在读取资源文件，请稍后...", u"安裝程序正在讀取資源文件，請稍後...",
     u"Setup is reading its resources, please wait..."},
    {u"055", u"加载进度", u"加载进度", u"加載進度", u"Loading"},
    {u"056", u"创建开始菜单的快捷方式", u"创建开始菜单的快捷方式", u"創建開始菜單的快捷方式", u"Create Start Menu shortcuts"},
    {u"057", u"浏览(&B)...", u"浏览(&B)...", u"瀏覽(&B)...", u"B&rowse..."},
    {u"058", u"确定(&O)", u"确定(&O)", u"確定(&O)", u"&OK"},
    {u"059", u"“%s”安装向导", u"“%s”安装向导", u"“%s”安裝向導", u"%s Setup"},
    {u"060", u"取消(&C)", u"取消(&C)", u"取消(&C)", u"&Cancel"},
    {u"061", u"在下列列表中选择一个文件夹，点击“确定”按钮", u"在下列列表中选择一个文件夹，点击“确定”按钮",
     u"在下列列表中選擇一個文件夾，點擊“確定”按鈕", u"Select a folder in the list below, then click OK.", kProductOnly},
    {u"062", u"安装向导没有完成“%s”安装，确定要退出该安装向导吗？", u"安装向导没有完成“%s”安装，确定要退出该安装向导吗？",
     u"安裝向導沒有完成“%s”安裝，確定要退出該安裝向導嗎？", u"Setup has not finished installing %s. Are you sure you want to exit Setup?",
     kProductOnly},
    {u"063", u"“%s”安装未完成", u"“%s”安装未完成", u"“%s”安裝未完成", u"%s was not installed", kProductOnly},
    {u"064", u"安装过程中出现错误：", u"安装过程中出现错误：", u"安裝過程中出現錯誤：", u"An error occurred during the installation:",
     kProductOnly},
    {u"065", u"安装文件夹必须是完整的路径，例如 C:\\Program Files\\%s", u"安装文件夹必须是完整的路径，例如 C:\\Program Files\\%s",
     u"安裝文件夾必須是完整的路徑，例如 C:\\Program Files\\%s", u"The install folder must be a full path, for example C:\\Program Files\\%s",
     kProductOnly},
    {u"066", u"安装文件夹中含有不允许的字符或设备名称。", u"安装文件夹中含有不允许的字符或设备名称。", u"安裝文件夾中含有不允許的字符或設備名稱。",
     u"The install folder holds a character or a device name that is not allowed.", kProductOnly},
    {u"067", u"安装文件夹的路径太长。", u"安装文件夹的路径太长。", u"安裝文件夾的路徑太長。", u"The install folder's path is too long.",
     kProductOnly},
    {u"068", u"无法在该位置创建安装文件夹。", u"无法在该位置创建安装文件夹。", u"無法在該位置創建安裝文件夾。",
     u"Setup cannot create the install folder there.", kProductOnly},
    {u"069", u"目标驱动器的剩余空间不足，仍要继续安装吗？", u"目标驱动器的剩余空间不足，仍要继续安装吗？", u"目標驅動器的剩餘空間不足，仍要繼續安裝嗎？",
     u"The target drive does not have enough free space. Install anyway?", kProductOnly},
    {u"070", u"开始菜单文件夹名称无效。", u"开始菜单文件夹名称无效。", u"開始菜單文件夾名稱無效。", u"The Start Menu folder name is not valid.",
     kProductOnly},
    // Setup's own failure messages (the box of the direct install and the
    // failure page): a lead, then the path in quotes and the system's reason.
    {u"071", u"安装程序无法完成安装：", u"安装程序无法完成安装：", u"安裝程序無法完成安裝：", u"Setup could not finish the install:",
     kProductOnly},
    {u"072", u"无法创建文件", u"无法创建文件", u"無法創建文件", u"cannot create the file", kProductOnly},
    {u"073", u"无法写入文件", u"无法写入文件", u"無法寫入文件", u"cannot write the file", kProductOnly},
    {u"074", u"无法创建文件夹", u"无法创建文件夹", u"無法創建文件夾", u"cannot create the folder", kProductOnly},
    {u"075", u"无法写入卸载程序", u"无法写入卸载程序", u"無法寫入卸載程序", u"cannot write the uninstaller", kProductOnly},
    {u"076", u"无法保存卸载记录", u"无法保存卸载记录", u"無法保存卸載記錄", u"cannot save the uninstall log", kProductOnly},
    {u"077", u"无法创建快捷方式", u"无法创建快捷方式", u"無法創建快捷方式", u"cannot create the shortcut", kProductOnly},
    {u"078", u"无法写入注册表中的卸载信息", u"无法写入注册表中的卸载信息", u"無法寫入註冊表中的卸載信息",
     u"cannot write the Uninstall registry entry", kProductOnly},
    {u"079", u"安装包已损坏：", u"安装包已损坏：", u"安裝包已損壞：", u"The setup package is damaged:", kProductOnly},
    {u"080", u"没有安装任何内容。", u"没有安装任何内容。", u"沒有安裝任何內容。", u"Nothing was installed.", kProductOnly},
    {u"081", u"已复制的文件仍留在磁盘上，运行下面的卸载程序可将其删除：", u"已复制的文件仍留在磁盘上，运行下面的卸载程序可将其删除：",
     u"已複製的文件仍留在磁盤上，運行下面的卸載程序可將其刪除：",
     u"The files copied so far are still on the disk; this uninstaller removes them:", kProductOnly},
    {u"082", u"安装文件夹无效：", u"安装文件夹无效：", u"安裝文件夾無效：", u"The install folder is not valid:", kProductOnly},
    {u"083", u"无法启动程序", u"无法启动程序", u"無法啟動程序", u"cannot start the program", kProductOnly},
    {u"084", u"安装包中的数据无法读取或已被改动，请重新获取安装程序。", u"安装包中的数据无法读取或已被改动，请重新获取安装程序。",
     u"安裝包中的數據無法讀取或已被改動，請重新獲取安裝程序。", u"Its data cannot be read or has been changed; please get Setup again.",
     kProductOnly},
    // The folder pages' refusal of a name the uninstall log (GBK) cannot
    // hold, and the leads of the install's own refusals of a path or name.
    {u"085", u"文件夹名称中含有卸载记录无法保存的字符，请选择其它文件夹。", u"文件夹名称中含有卸载记录无法保存的字符，请选择其它文件夹。",
     u"文件夾名稱中含有卸載記錄無法保存的字符，請選擇其它文件夾。",
     u"The folder name holds characters that the uninstall log cannot record. Please choose another folder.", kProductOnly},
    {u"086", u"卸载记录无法保存此路径中的字符", u"卸载记录无法保存此路径中的字符", u"卸載記錄無法保存此路徑中的字符",
     u"the uninstall log cannot record the characters of the path", kProductOnly},
    {u"087", u"目标不是完整的文件夹路径", u"目标不是完整的文件夹路径", u"目標不是完整的文件夾路徑", u"the target is not a full folder path",
     kProductOnly},
    {u"088", u"该名称不能用作文件名", u"该名称不能用作文件名", u"該名稱不能用作文件名", u"the name is not a usable file name", kProductOnly},
    // The summary's lines ("%1": the install folder, the start-menu folder).
    {u"090", u"“%s”安装到“%1”文件夹中。", u"“%s”安装到“%1”文件夹中。", u"“%s”安裝到“%1”文件夾中。", u"%s will be installed in the folder \"%1\".",
     kProductOnly},
    {u"091", u"创建快捷方式到桌面", u"创建快捷方式到桌面", u"創建快捷方式到桌面", u"Create shortcuts on the desktop", kProductOnly},
    {u"092", u"创建快捷方式到开始菜单的“%1”文件夹中", u"创建快捷方式到开始菜单的“%1”文件夹中", u"創建快捷方式到開始菜單的“%1”文件夾中",
     u"Create shortcuts in the Start Menu folder \"%1\"", kProductOnly},
    {u"093", u"创建快捷方式到快速启动栏中", u"创建快捷方式到快速启动栏中", u"創建快捷方式到快速啟動欄中", u"Create a shortcut in the Quick Launch bar",
     kProductOnly},
    // A second Setup of the product while one runs.
    {u"094", u"“%s”的另一个安装程序正在运行，请等它结束后再运行安装程序。", u"“%s”的另一个安装程序正在运行，请等它结束后再运行安装程序。",
     u"“%s”的另一個安裝程序正在運行，請等它結束後再運行安裝程序。", u"Another Setup of %s is still running. Wait until it ends, then run Setup again.",
     kProductOnly},
};

// Traditional-Chinese design texts of the page labels for the product's file
// (the shipped [HK] leaves them empty).
constexpr std::pair<std::u16string_view, std::u16string_view> kProductHk[] = {
    {u"001", u"歡迎使用“%s”安裝向導"},
    {u"002", u"歡迎使用“%s”，這個向導將指引您完成對“%s”的安裝進程。"},
    {u"003", u"在開始安裝之前，建議先關閉其它應用程序，這將使安裝向導能順利安裝所有文件。\r\n\r\n點擊[下一步(&N)>]將繼續。"},
    {u"004", u"軟件許可協議書"},
    {u"005", u"請在繼續安裝之前，詳細閱讀下面協議"},
    {u"006", u"請仔細閱讀該協議  按[PgDn]向上捲動頁面"},
    {u"007", u"如果您已仔細閱讀，並同意該協議，單擊[我同意(&T)]按鈕繼續安裝，如果您選定取消， 安裝程序將會關閉。必須要同意該協議才能安裝"},
    {u"011", u"軟件自述說明"},
    {u"012", u"該信息是對軟件使用的說明，請詳細閱讀。"},
    {u"013", u"請仔細閱讀該說明  按[PgDn]向上捲動頁面"},
    {u"014", u"如果你已仔細閱讀，單擊[下一步(&N)>]按鈕繼續安裝，如果你選定取消, 安裝程序將會關閉。"},
    {u"015", u"選擇開始菜單文件夾"},
    {u"016", u"您想在哪裡創建程序的快捷方式？"},
    {u"017", u"安裝程序將創建程序的快捷方式到下面的開始菜單文件夾中。"},
    {u"018", u"單擊“下一步”按鈕繼續，如果您想選擇其它的文件夾請點擊“瀏覽”按鈕。"},
    {u"019", u"選擇安裝組件"},
    {u"020", u"選擇你要安裝的哪些組件"},
    {u"021", u"選擇您想要安裝的組件，點擊[下一步]繼續。"},
    {u"022", u"選擇軟件的安裝目錄"},
    {u"023", u"請選擇安裝目錄，如不選擇安裝向導將選擇默認的目錄進行安裝"},
    {u"024", u"安裝程序將安裝“%s”到下列文件夾中。"},
    {u"025", u"單擊“下一步”按鈕繼續，如果您想選擇其它的文件夾請點擊“瀏覽”按鈕。"},
    {u"026", u"附加任務"},
    {u"027", u"您想要安裝程序執行哪些任務？"},
    {u"028", u"選擇您想要安裝程序在安裝“%s”的時候執行的附加任務，點擊“下一步”按鈕繼續後面的操作。"},
    {u"029", u"附加快捷方式："},
    {u"030", u"準備安裝"},
    {u"031", u"安裝程序現在開始準備安裝“%s”到您的電腦中"},
    {u"032", u"點擊“安裝”按鈕繼續安裝程序，如果您要改變之前設置，請點擊“上一步”按鈕。在安裝過程中，請不要強制中斷或是退出安裝進程，否則會導致程序不能正常被卸載。"},
    {u"033", u"安裝程序正在進行安裝操作，請稍候..."},
    {u"034", u"安裝過程中，請不要強制退出安裝向導。否則會導致文件安裝不完整"},
    {u"035", u"“%s”安裝向導已完成安裝"},
    {u"036", u"安裝程序已在您電腦中成功安裝了“%s”，此應用程序可通過快捷方式啟動運行。"},
    {u"037", u"點擊“完成”按鈕退出安裝向導"},
};

// Linear search of kProductHk by the row's id. Ids 001-037 get their traditional-Chinese label
// from that table. Every other id falls back to the row's shipped hk text, so row 044 gives
// "創建開始菜單快捷方式".
std::u16string_view ProductHk(const TextRow& row) {
  for (const auto& [id, text] : kProductHk)
    if (id == row.id) return text;
  return row.hk;
}

// Writes one section: a "[name]" header line, then one "id=text" line per kShipped row in table
// order. `field` points at the cn, hk or en member to read, and each text is escaped so that it
// stays on one line. kProductOnly rows are skipped, so the shipped file has no lines for 061-094.
void AppendSection(std::u16string& out, std::u16string_view name, std::u16string_view TextRow::*field) {
  out += u"[";
  out += name;
  out += u"]\r\n";
  for (const auto& row : kTexts) {
    if (row.where != kShipped) continue;
    out += row.id;
    out += u"=";
    // In [CN] and [HK] the labels 001-037 are empty, so they come out as a bare "001=" line, which
    // the reader stores as an empty text.
    out += EscapeLanguageText(row.*field);
    out += u"\r\n";
  }
  // The blank line closes the section; IniFile::ParseText skips blank lines.
  out += u"\r\n";
}

}  // namespace

// Linear, case-sensitive search of kTexts that copies out the design text of the matching row. An
// id with no row, such as "045", gives an empty string, and so does row 044, whose design text is
// empty.
std::u16string DefaultText(std::u16string_view id) {
  for (const auto& row : kTexts)
    if (row.id == id) return std::u16string(row.design);
  return {};
}

std::u16string ShippedLanguageFileText() {
  // [Language] maps each display name to a section name, the lookup that
  // LanguageTexts::ReadLanguageSection makes: the current language "English" selects section EN.
  std::u16string out = u"[Language]\r\n中文简体=CN\r\n中文繁体=HK\r\nEnglish=EN\r\n\r\n";
  // The sections come out in the order CN, HK, EN. Each holds the same kShipped ids in the same
  // order; only the member that is read differs.
  AppendSection(out, u"CN", &TextRow::cn);
  AppendSection(out, u"HK", &TextRow::hk);
  AppendSection(out, u"EN", &TextRow::en);
  return out;
}

namespace {

// Shared by both Bytes functions. It GBK-encodes the UTF-16 text and copies the encoded bytes into
// a byte vector. When Gbk::Encode reports an error, it returns a FormatError whose message is
// `what`, then ": ", then the encoder's message.
Expected<std::vector<std::uint8_t>> EncodeLanguageFile(const std::u16string& text, const char* what) {
  auto gbk = Gbk::Encode(text);
  // For the product file, for example, the message begins "product language file: ".
  if (!gbk) return FormatError{std::string(what) + ": " + gbk.error().message};
  return std::vector<std::uint8_t>(gbk->begin(), gbk->end());
}

// The label texts (001-037) count as empty in the shipped [CN]/[HK].
bool IsLabelText(const TextRow& row) { return row.id <= u"037"; }

// The product's text of a row in section "CN", "HK" or "EN".
std::optional<std::u16string_view> ProductText(const TextRow& row, std::u16string_view section) {
  // For CN, labels 001-037 take the design text because their shipped cn is empty. Other rows keep
  // cn, which can differ from the design text: 047's cn adds a full-width colon.
  if (section == u"CN") return IsLabelText(row) ? row.design : row.cn;
  // HK goes through ProductHk, which fills in the traditional label texts that the shipped [HK]
  // leaves empty.
  if (section == u"HK") return ProductHk(row);
  if (section == u"EN") return row.en;
  // Any other section name yields nullopt; the match is exact, so "cn" is not accepted.
  return std::nullopt;
}

}  // namespace

// The shipped file as GBK bytes; an encoding error is prefixed with "shipped language file".
Expected<std::vector<std::uint8_t>> ShippedLanguageFileBytes() {
  return EncodeLanguageFile(ShippedLanguageFileText(), "shipped language file");
}

// Returns the product text of the first row with this exact id for `section`. The result is
// nullopt both for an unknown id and for a section other than CN, HK or EN. An empty text comes
// back as an empty string, not nullopt. ("EN", "044") gives "Create Start Menu shortcuts", and
// ("CN", "001") gives the design text instead of the shipped empty value.
std::optional<std::u16string> ProductLanguageText(std::u16string_view section, std::u16string_view id) {
  for (const auto& row : kTexts)
    if (row.id == id) {
      const auto text = ProductText(row, section);
      return text ? std::optional<std::u16string>(*text) : std::nullopt;
    }
  return std::nullopt;
}

// One entry per kTexts row, in table order, with no duplicates because each id occurs once in the
// table.
std::vector<std::u16string> WizardTextIds() {
  std::vector<std::u16string> ids;
  for (const auto& row : kTexts) ids.emplace_back(row.id);
  return ids;
}

// Uses the same layout as ShippedLanguageFileText, but it writes every row, kProductOnly ones
// included, and takes each text from ProductText, so labels 001-037 carry text in all three
// sections.
std::u16string ProductLanguageFileText() {
  std::u16string out = u"[Language]\r\n中文简体=CN\r\n中文繁体=HK\r\nEnglish=EN\r\n\r\n";
  for (const std::u16string_view section : {u"CN", u"HK", u"EN"}) {
    out += u"[";
    out += section;
    out += u"]\r\n";
    for (const auto& row : kTexts) {
      out += row.id;
      out += u"=";
      // ProductText returns a value for each of the three names that this loop passes, so the
      // optional always holds a value here.
      out += EscapeLanguageText(*ProductText(row, section));
      out += u"\r\n";
    }
    // A blank line follows each section, as in AppendSection, so both files have the same layout.
    out += u"\r\n";
  }
  return out;
}

// The product file as GBK bytes; an encoding error is prefixed with "product language file".
Expected<std::vector<std::uint8_t>> ProductLanguageFileBytes() {
  return EncodeLanguageFile(ProductLanguageFileText(), "product language file");
}

}  // namespace zuvo::setup
