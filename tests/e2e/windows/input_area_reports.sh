#!/usr/bin/env bash
# InputArea reports only its focus (and its limits): read while the focus is still in it, HashField
# shows no digest of what is typed, nor of the description a file worker writes there, even once
# the focus comes back to it; the user's edit of the description is digested. Reads go
# through e2e_shown and e2e_watch_until, which leave the focus where it is; a drop is sampled from start to end.
source "$(dirname "$0")/wine.sh"

drop_hint="请直接拖放要计算哈希值的文件到本窗口即可"
busy_notice="正在计算哈希值，请稍候。。。"

e2e_begin "$1"

# Typing reports nothing: HashField keeps the hint until the focus leaves.
e2e_click InputArea
e2e_key ctrl+a
xdotool type --delay 80 ab
e2e_watch_until InputArea ab 10 >/dev/null
e2e_expect_eq "typing digests nothing" "$drop_hint" "$(e2e_shown HashField)"
e2e_click ReferenceField
e2e_watch_until HashField "$(e2e_digest md5 ab)" 10 >/dev/null

# A large file: while it is read, HashField shows the busy notice and then the file's digest, and
# nothing of the description the worker wrote into InputArea.
big="$E2E_TMP/big file.bin"
truncate -s 1G "$big"
touch -d '2021-03-04 05:06:07 UTC' "$big"
digest=$(e2e_file_digest md5 "$big")
e2e_wine "$E2E_WATCH_CONTROL" "$E2E_TITLE" "$(e2e_control_id HashField)" "$digest" 120 >"$E2E_TMP/samples" 2>/dev/null &
sampler=$!
e2e_until 10 test -s "$E2E_TMP/samples" || e2e_fail "the sampler did not start"
e2e_drop_files "$big" >/dev/null
wait "$sampler" || e2e_fail "HashField did not come to the digest: $(tr -d '\r' <"$E2E_TMP/samples" | tr '\n' '|')"
e2e_expect_eq "HashField during the drop" "$(e2e_digest md5 ab)|$busy_notice|$digest" \
    "$(tr -d '\r' <"$E2E_TMP/samples" | paste -sd'|')"

# The focus gained after the drop, and lost and gained again with the window, digests nothing: the
# description is the program's own. One
# character typed at its end, the focus leaving: the edited text's digest, and nothing in between
# (under Wine a file's creation time is its modification time; TZ is UTC).
description="$(e2e_windows_path "$big")
文件大小：1073741824字节
创建日期：2021年03月04日 05:06:07"
edited=$(e2e_digest md5 "${description}x")
e2e_wine "$E2E_WATCH_CONTROL" "$E2E_TITLE" "$(e2e_control_id HashField)" "$edited" 60 >"$E2E_TMP/samples" 2>/dev/null &
sampler=$!
e2e_until 10 test -s "$E2E_TMP/samples" || e2e_fail "the sampler did not start"
e2e_click InputArea
xdotool windowminimize --sync "$E2E_WINDOW"
xdotool windowactivate --sync "$E2E_WINDOW"
e2e_click InputArea
e2e_expect_eq "the description is the file's" "$description" "$(e2e_shown InputArea)"
e2e_key ctrl+End
xdotool type --delay 80 x
input_area_shows() { [ "$(e2e_shown InputArea)" = "$1" ]; }
e2e_until 10 input_area_shows "${description}x" || e2e_fail "the x did not arrive: [$(e2e_shown InputArea)]"
e2e_click ReferenceField
wait "$sampler" || e2e_fail "HashField did not come to the edited digest: $(tr -d '\r' <"$E2E_TMP/samples" | tr '\n' '|')"
e2e_expect_eq "HashField from the file's digest to the edited text's" "$digest|$edited" \
    "$(tr -d '\r' <"$E2E_TMP/samples" | paste -sd'|')"

e2e_close_and_expect_exit 0
