#!/usr/bin/env bash
# Files reach the Windows program under Wine for real: dragged from a Linux program and dropped onto
# the window (XDND, which Wine hands over as WM_DROPFILES), and named in the open dialog, typed or
# pasted as a Windows path. HashField is read back and checked against digests made here. Odd items
# through the same drops and dialog: several files, a folder, the drive root, a device, a FIFO, a
# name outside code page 936 (with look-alikes there too), a path past 260 characters, a device name
# typed into the dialog.
# The window is closed while a large file is digested.
source "$(dirname "$0")/wine.sh"

single_file_notice="注意：本程序只支持单文件拖放验证哈希值！"
zero_date="创建日期：1970年01月01日 00:00:00"
files="$E2E_TMP/files"
mkdir -p "$files/子目录"
dropped="$files/子目录/dropped file.bin"
picked="$files/picked.bin"
chinese="$files/子目录/中文名.bin"
outside="$files/한글²À.bin"
long="$files/$(printf 'a-folder-name-of-sixty-characters-to-make-the-path-long-%04d/' 1 2 3 4 5)x.bin"
mkdir -p "$(dirname "$long")"
mkfifo "$files/fifo"
head -c 300000 /dev/urandom >"$dropped"
for file in "$picked" "$chinese" "$outside" "$long"; do
    head -c $((RANDOM + 1)) /dev/urandom >"$file"
done

# The three lines InputArea shows for a file: its path as Windows names it, in code page 936 ("?"
# for what that lacks), its size, a creation date that is not the zero date.
expect_description() {
    local what=$1 path=$2 description
    description=$(e2e_shown InputArea)
    e2e_expect_eq "$what: path line" "$path" "$(sed -n 1p <<<"$description")"
    e2e_expect_eq "$what: size line" "文件大小：$(stat -c %s "$3")字节" "$(sed -n 2p <<<"$description")"
    local date
    date=$(sed -n 3p <<<"$description")
    [[ $date =~ ^创建日期：[0-9]{4}年[0-9]{2}月[0-9]{2}日\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] &&
        [ "$date" != "$zero_date" ] || e2e_fail "$what: creation date line [$date]"
}

e2e_begin "$1"

e2e_expect_eq "drop taken as a copy" copy "$(e2e_drop_files "$dropped")"
e2e_expect_control "digest of the dropped file" HashField "$(e2e_file_digest md5 "$dropped")"
expect_description "dropped file" "$(e2e_windows_path "$dropped")" "$dropped"
e2e_screenshot dropped

# Refused, wherever they land: HashField shows the notice and InputArea keeps its (empty) text.
refused() {
    local what=$1 target=$2
    shift 2
    e2e_click ClearButton
    E2E_DROP_TARGET=$target e2e_drop_files "$@" >/dev/null
    e2e_expect_control "$what refused" HashField "$single_file_notice"
    e2e_expect_control "$what: InputArea untouched" InputArea ""
}
refused "two files" HashField "$dropped" "$picked"
refused "a folder" KindLabel "$files/子目录"
refused "the drive root" InputArea /

# Taken, but what cannot be read as a file on disk gives the failure result of CRC32 at once: no
# device is read and nothing waits for a writer.
# Each from cleared fields, so that the result shown is the item's own worker's, not the one before.
described_as() { [ "$(e2e_shown InputArea | sed -n 1p)" = "$1" ]; }
e2e_click Crc32Option
for item in /dev/zero "$files/fifo"; do
    e2e_click ClearButton
    e2e_expect_control "cleared before $item" HashField ""
    e2e_drop_files "$item" >/dev/null
    e2e_expect_control "$item not read" HashField 00000000
    e2e_until 10 described_as "$(e2e_windows_path "$item")" ||
        e2e_fail "$item described as [$(e2e_shown InputArea | sed -n 1p)]"
    e2e_log "ok: $item described"
done

# Names as Windows has them: outside code page 936, and past 260 characters. Each character code
# page 936 lacks shows as "?", also where it has a look-alike ("2" for "²", "à" for "À").
e2e_drop_files "$outside" >/dev/null
e2e_expect_control "digest of a name outside code page 936" HashField "$(e2e_file_digest crc32 "$outside")"
windows_outside=$(e2e_windows_path "$outside")
expect_description "name outside code page 936" "${windows_outside//한글²À/????}" "$outside"
e2e_drop_files "$long" >/dev/null
e2e_expect_control "digest of a long path" HashField "$(e2e_file_digest crc32 "$long")"
expect_description "long path" "$(e2e_windows_path "$long")" "$long"

# The open dialog: a Windows path typed, one with Chinese pasted.
pick() {
    e2e_click PickFileButton
    e2e_wait_dialog "请选择你要计算哈希值的文件" >/dev/null
    e2e_enter_file_name "$1"
}
e2e_click Sha1Option
pick "$(e2e_windows_path "$picked")"
e2e_expect_control "digest of the typed file" HashField "$(e2e_file_digest sha1 "$picked")"
expect_description "typed file" "$(e2e_windows_path "$picked")" "$picked"
e2e_click Md5Option
pick "$(e2e_windows_path "$chinese")"
e2e_screenshot picked
e2e_expect_control "digest of the pasted file" HashField "$(e2e_file_digest md5 "$chinese")"

# A device name is no file: described as nothing there, not read.
e2e_click Crc32Option
pick 'NUL'
e2e_expect_control "NUL not read" HashField 00000000
description=$(e2e_shown InputArea)
[[ $(sed -n 1p <<<"$description") == *\\NUL ]] || e2e_fail "NUL: path line [$description]"
e2e_expect_eq "NUL: size line" "文件大小：-1字节" "$(sed -n 2p <<<"$description")"
e2e_expect_eq "NUL: date line" "$zero_date" "$(sed -n 3p <<<"$description")"

# The drive root typed opens it in the dialog, which stays (its name box emptied once it has
# opened the folder); cancelled, nothing changes.
name_box_emptied() {
    e2e_window_texts | awk -F'\t' 'NR == 1 && index($0, ENVIRON["DIALOG"]) != 1 {exit 1}
        ($2 == "Edit" || $2 == "ComboBox") && ($1 == 1148 || $1 == 1152) && $3 == "" {found = 1}
        END {exit !found}'
}
pick 'Z:\'
DIALOG="请选择你要计算哈希值的文件" e2e_until 10 name_box_emptied ||
    e2e_fail "the dialog did not open the root: $(e2e_window_texts | tr '\n' '|')"
e2e_wait_dialog "请选择你要计算哈希值的文件" 2 >/dev/null
e2e_cancel_dialog
e2e_expect_control "cancelled: HashField kept" HashField 00000000

e2e_close_during_digest
