#!/usr/bin/env bash
# The Windows program as a screen reader asks for it: each control's name, role and states read
# through oleacc by a helper program in the same prefix, against the tests' own table
# (tests/AccessibleNames.tsv). Wine 8's oleacc answers only part of it: generic client objects
# (role "client", no checked state) for all but the plain edits, no object for the window itself, and
# no name given through annotation; so InputArea's name is read as its text there. Those answers are
# left out here, and InputArea's annotation is checked in win32_accessibility_tests instead.
source "$(dirname "$0")/wine.sh"
: "${E2E_ACCESSIBLE_TREE:?set by the Windows e2e CMakeLists}"

# Where Wine's oleacc gives the answer Windows would: the name of every control but InputArea; the
# role and states of the plain edits, for which it has a proxy of the edit class.
wine_names() { [ "$1" != window ] && [ "$1" != InputArea ]; }
wine_roles() { [ "$1" = HashField ] || [ "$1" = ReferenceField ]; }

# Each listed state present; "-x": x absent.
has_states() {
    local state
    for state in $2; do
        if [ "${state#-}" = "$state" ]; then
            [[ " $1 " == *" $state "* ]] || return 1
        else
            [[ " $1 " != *" ${state#-} "* ]] || return 1
        fi
    done
}

e2e_begin "$1"
tree=$(e2e_wine "$E2E_ACCESSIBLE_TREE" "$E2E_TITLE" 2>/dev/null | tr -d '\r') ||
    e2e_fail "the accessibility helper found no window"
e2e_log "as oleacc gives it:"$'\n'"$tree"

checked=0
while IFS=$'\t' read -r control name _ _ _ role states; do
    wine_names "$control" || continue
    id=$(e2e_control_id "$control")
    IFS=$'\t' read -r _ got_name got_role got_states < <(awk -F'\t' -v id="$id" '$1 == id' <<<"$tree")
    e2e_expect_eq "$control's name" "$name" "$got_name"
    if wine_roles "$control"; then
        e2e_expect_eq "$control's role" "$role" "$got_role"
        has_states "$got_states" "$states" || e2e_fail "$control's states [$got_states], expected [$states]"
    fi
    checked=$((checked + 1))
done < <(grep -v '^#' "$E2E_SOURCE_DIR/tests/AccessibleNames.tsv")
[ "$checked" -gt 0 ] || e2e_fail "no row of the table was checked"

e2e_close_and_expect_exit 0
