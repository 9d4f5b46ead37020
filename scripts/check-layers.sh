#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own, naming file and line.
# Usage: check-layers.sh [folder]  (the repository's root by default)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The layers, bottom to top; folders on one line are one layer (they build one library). The
# platform's hooks link only the engine's lower half; the desktop host is the top.
layers='
engine/core
engine/render
engine/scene
platform/ios
engine/sound
engine/app
game/config
game/app
game/maps game/hero game/enemies
game/ingame
game/level
game/frontend
game/setup
platform/ios/host
'

find engine game platform \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(engine\|game\|platform\)/' |
  awk -v layers="$layers" '
    BEGIN {
      n = split(layers, rows, "\n")
      for (i = 1; i <= n; ++i) {
        if (rows[i] == "") continue
        ++r
        k = split(rows[i], dirs, " ")
        for (j = 1; j <= k; ++j) { rank[dirs[j]] = r; name[r] = (name[r] ? name[r] " " : "") dirs[j] }
      }
    }
    # The rank of a path: its longest listed folder prefix; 0 for none.
    function layer(path,   best, d) {
      best = ""
      for (d in rank)
        if (index(path, d "/") == 1 && length(d) > length(best)) best = d
      return best == "" ? 0 : rank[best]
    }
    {
      split($0, parts, ":")
      file = parts[1]; line = parts[2]
      target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
      own = layer(file); theirs = layer(target)
      if (own && theirs > own) {
        printf "%s:%s: includes %s, a layer above its own (%s below %s)\n", file, line, target, name[own], name[theirs]
        ++faults
      }
    }
    END {
      if (faults) { printf "%d include(s) point up a layer.\n", faults; exit 1 }
      print "Layers: every include points down."
    }'
