#pragma once
// Texts that more than one subsystem shows or recognises. Every file that includes this header is
// compiled with a code page 936 execution character set, so these literals are CP936 bytes.

#include <string_view>

static_assert(std::string_view("中").size() == 2, "compile with a code page 936 execution charset");

inline constexpr std::string_view InputHint = "如果要计算字符串哈希值请直接写在这里";
inline constexpr std::string_view DropHint = "请直接拖放要计算哈希值的文件到本窗口即可";
inline constexpr std::string_view SingleFileNotice = "注意：本程序只支持单文件拖放验证哈希值！";
inline constexpr std::string_view BusyNotice = "正在计算哈希值，请稍候。。。";
// The label of a file description's third line; a report recognises file descriptions by it.
inline constexpr std::string_view CreationDateLabel = "创建日期";
