/*
 * Defines every shown or written text as a view of a string literal, and joins the window title to
 * the version by literal concatenation. Because the views point into literals, they stay valid for
 * the whole run.
 */
#include "ground/Texts.h"

// A CJK character takes two bytes in code page 936 and three in UTF-8, so this assertion stops a
// build that would store these literals in another encoding.
static_assert(std::string_view("中").size() == 2, "compile with a code page 936 execution charset");

// The version is CMake's project version, as in the packages and the Windows version resource.
constexpr std::string_view MainWindowTitle = "Velorin哈希值计算工具" VELORIN_VERSION;
constexpr std::string_view InputLabelText = "字符串：";
constexpr std::string_view ClearButtonText = "清空";
constexpr std::string_view HashLabelText = "哈希值：";
constexpr std::string_view PickFileButtonText = "计算文件哈希值";
constexpr std::string_view HomePageButtonText = "检测新版";
constexpr std::string_view SaveButtonText = "保存信息";
constexpr std::string_view KindLabelText = "计算类型：";
constexpr std::string_view ReferenceLabelText = "参照值：";
constexpr std::string_view CompareButtonText = "比较";

constexpr std::string_view InputHint = "如果要计算字符串哈希值请直接写在这里";
// Also the initial text of HashField in the control table.
constexpr std::string_view DropHint = "请直接拖放要计算哈希值的文件到本窗口即可";
constexpr std::string_view SingleFileNotice = "注意：本程序只支持单文件拖放验证哈希值！";
constexpr std::string_view BusyNotice = "正在计算哈希值，请稍候。。。";

constexpr std::string_view FileSizeLabel = "文件大小";
constexpr std::string_view ByteUnit = "字节";
constexpr std::string_view CreationDateLabel = "创建日期";
constexpr std::string_view FullWidthColon = "：";
constexpr std::string_view CreationDatePattern = "%yyyy年%mm月%dd日 %hh:%ii:%ss";

constexpr std::string_view OpenDialogTitle = "请选择你要计算哈希值的文件：";
constexpr std::string_view MissingFolderWarning = "路径不存在。\n请检查路径是否正确。";
constexpr std::string_view SaveDialogTitle = "请选择要保存到的文件";
constexpr std::string_view SaveFilterText = "txt文本 (*.txt)|*.txt|所有文件 (*.*)|*.*";

constexpr std::string_view FileSourceCaption = "文件名称：";
// Same words as InputLabelText, but a separate constant, so changing the report caption leaves the
// label as it is.
constexpr std::string_view StringSourceCaption = "字符串：";
constexpr std::string_view Crc32Caption = "哈希值(CRC32)：";
constexpr std::string_view Md5Caption = "哈希值(MD5)：";
constexpr std::string_view Sha1Caption = "哈希值(SHA1)：";
constexpr std::string_view Sha256Caption = "哈希值(SHA256)：";

constexpr std::string_view AttentionTitle = "注意！";
constexpr std::string_view CongratulationsTitle = "恭喜！";
constexpr std::string_view ReferenceMissingText = "请输入参照哈希值！";
constexpr std::string_view SameDigestText = "哈希校验值相同！";
constexpr std::string_view DifferentDigestText = "哈希校验值不同！";
