#!/usr/bin/env bash
# Checks that the folders include each other only downwards:
#   app      may include anything
#   pages    (eq output delay mixer presets unshown) include common/ and device/,
#            and eq -> output, unshown -> delay mixer output presets
#   common   includes device/ only
#   device   includes nothing outside device/; model/ includes nothing of
#            link/ or edits/, and link/ and edits/ include nothing of each other
# A form's custom widget headers count as includes of the source that uses
# the form. Also, nothing in device/ names a field of the GUI-only part of the
# model (device/model/GuiState.h); no source outside device/ (product code,
# tests, benchmarks, tools) names the model's lock macMutex; and product code
# does not take the whole-model accessor of tests and tools
# (device/model/ModelAccess.h). Prints every break of a rule; fails if there
# is one.
set -euo pipefail
cd "$(dirname "$0")/.."

FOLDERS=(app common device eq output delay mixer presets unshown)
alt="$(IFS='|'; echo "${FOLDERS[*]}")"
sources() { git ls-files -- $(for f in "${FOLDERS[@]}"; do echo "$f/*.cpp" "$f/*.h"; done); }

# One line per include of a project folder: "where<TAB>includer<TAB>included".
edges() {
  sources | xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"('"$alt"')/' |
    sed -E 's/^([^:]+):([0-9]+):.*"([^"]+)".*/\1:\2\t\1\t\3/' || true

  # forms/X.ui's <header>s are included by the sources that include ui_X.h.
  sources | xargs -r grep -oE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui_[A-Za-z0-9_]+\.h"' |
    sed -E 's/^([^:]+):.*"ui_([A-Za-z0-9_]+)\.h"/\2\t\1/' |
    while IFS=$'\t' read -r name user; do
      [ -f "forms/$name.ui" ] || continue
      grep -noE '<header>('"$alt"')/[^<]+</header>' "forms/$name.ui" |
        sed -E 's#^([0-9]+):<header>([^<]+)</header>#forms/'"$name"'.ui:\1 (used by '"${user//#/\\#}"')\t'"${user//#/\\#}"'\t\2#' || true
    done
}

status=0
edges | awk -F'\t' '
  function folder(p,   a, n) {
    n = split(p, a, "/")
    if (a[1] == "device") return n > 2 ? "device/" a[2] : "device/top"
    return a[1]
  }
  function allowed(from, to,   top) {
    if (from == to || from == "app") return 1
    top = to; sub(/\/.*/, "", top)
    if (from == "common") return top == "device"
    if (from ~ /^device\//) return to == "device/model"
    if (top == "common" || top == "device") return 1
    if (from == "eq") return to == "output"
    if (from == "unshown") return to == "delay" || to == "mixer" || to == "output" || to == "presets"
    return 0
  }
  {
    from = folder($2); to = folder($3)
    if (!allowed(from, to)) { print $1 ": " from " -> " to " (" $3 ")"; bad = 1 }
  }
  END {
    if (bad) {
      print "check-structure: includes that point upwards or sideways (rules: tools/check-structure.sh)" > "/dev/stderr"
      exit 1
    }
    print "check-structure: folder includes are in order"
  }' || status=1

# The GUI-only fields: the members GuiState declares with a default value.
fields="$(sed -nE 's/^[[:space:]]+[A-Za-z0-9_:]+[[:space:]]+([A-Za-z0-9_]+)[[:space:]]*=.*;.*/\1/p' device/model/GuiState.h |
          paste -sd'|' -)"
if [ -n "$fields" ] &&
   git ls-files -- 'device/*.cpp' 'device/*.h' | grep -v '^device/model/GuiState\.h$' |
     xargs -r grep -nE '\bgMac\.('"$fields"')\b'; then
  echo "check-structure: device/ touches the GUI-only part of the model (GuiState)" >&2
  status=1
fi

# The model's lock belongs to device/: the rest reads and edits through the
# snapshot reads and named edits, tests and tools through withModel.
OUTSIDE=(app common eq output delay mixer presets unshown tests bench tools)
if git ls-files -- $(for f in "${OUTSIDE[@]}"; do echo "$f/*.cpp" "$f/*.h"; done) |
     xargs -r grep -nw 'macMutex'; then
  echo "check-structure: the model's lock (macMutex) named outside device/" >&2
  status=1
fi
PRODUCT=(app common eq output delay mixer presets unshown)
if git ls-files -- $(for f in "${PRODUCT[@]}"; do echo "$f/*.cpp" "$f/*.h"; done) |
     xargs -r grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"device/model/ModelAccess\.h"'; then
  echo "check-structure: product code takes the whole-model accessor (ModelAccess.h)" >&2
  status=1
fi
exit "$status"
