#!/usr/bin/env bash
# Fails when a file includes a header of a library that it does not link, or forward-declares a
# class that only such libraries define, naming file and line. The layers are CMake's own link
# lists: the tree is configured in a scratch folder with every optional target declared (tests,
# benchmarks, fuzz targets), and cmake/Vosk.cmake writes there each target's files and direct
# links (link_layers.txt). A file may include a header when a target that compiles it is, or
# links directly or through its links, the header's library.
# Usage: check-layers.sh [folder]  (the repository's root by default)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! cmake -S . -B "$scratch" -G Ninja -DVOSK_BUILD_TESTS=ON -DVOSK_BUILD_BENCHMARKS=ON \
  -DVOSK_FUZZ=ON -DVOSK_CCACHE=OFF >"$scratch/configure.log" 2>&1; then
  cat "$scratch/configure.log"
  echo "The layers could not be read: CMake did not configure the tree." >&2
  exit 1
fi

folders=(engine game platform tools tests)
find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) | sort >"$scratch/files.txt"
tr '\n' '\0' <"$scratch/files.txt" |
  xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' >"$scratch/includes.txt" || true
# Namespaces and the classes declared or defined at file level, for the forward declarations.
tr '\n' '\0' <"$scratch/files.txt" |
  xargs -0 grep -HnE '^(namespace [A-Za-z_:]* ?\{|\}  // namespace|(class|struct) [A-Za-z_])' \
    >"$scratch/classes.txt" || true

awk -F'\t' '
  FILENAME == ARGV[1] { present[$0] = 1; next }
  FILENAME == ARGV[2] {
    if ($1 == "target") { type[$2] = $3; ++targets }
    else if ($1 == "source") {
      # A module is loaded into the program and resolves against it, so its own link list
      # says nothing of what it may include; its files are held to the other targets that
      # build them.
      if (type[$2] == "MODULE_LIBRARY") module_of[$3] = $2
      else if (type[$2] == "INTERFACE_LIBRARY") add(declared, $3, $2)
      else add(compiled, $3, $2)
      if (type[$2] ~ /LIBRARY$/ && $3 ~ /\.cpp$/) add(libraries_in, folder($3), $2)
    } else if ($1 == "link") add(links, $2, $3)
    next
  }
  FILENAME == ARGV[3] {
    split($0, parts, ":")
    if (parts[1] != in_file) { in_file = parts[1]; depth = 0 }
    text = $0; sub(/^[^:]*:[^:]*:/, "", text)
    if (text ~ /^namespace/) {
      name = text; sub(/^namespace */, "", name); sub(/ *\{.*$/, "", name)
      space[++depth] = name == "" ? "(file)" : name
    } else if (text ~ /^}/) {
      if (depth > 0) --depth
    } else {
      name = text; sub(/^(class|struct) +(\[\[[^]]*\]\] +)?/, "", name)
      rest = name; sub(/^[A-Za-z_0-9]*/, "", rest); sub(/[^A-Za-z_0-9].*$/, "", name)
      qualified = ""
      for (i = 1; i <= depth; ++i) qualified = qualified space[i] "::"
      qualified = qualified name
      # A class of a file-level namespace is that file'"'"'s own.
      if (qualified ~ /\(file\)/) next
      if (rest ~ /^ *;/) { ++m; declarer[m] = parts[1]; declared_at[m] = parts[2]; declared_name[m] = qualified }
      # A class that a source file defines is its own; a declaration of it is only a handle.
      else if (rest ~ /^( final)?( *[:{]|$)/ && parts[1] ~ /\.h$/) add(definers, qualified, parts[1])
    }
    next
  }
  {
    split($0, parts, ":")
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
    if (!(header in present)) next
    ++n; file[n] = parts[1]; line[n] = parts[2]; included[n] = header
    add(includers, header, parts[1])
  }
  function add(list, key, item) {
    if (index(" " list[key] " ", " " item " ") == 0) list[key] = list[key] " " item
  }
  function folder(path) { sub(/\/[^\/]*$/, "", path); return path }
  function names(list) { sub(/^ +/, "", list); gsub(/ +/, ", ", list); return list }
  # The library a header or source belongs to as the included side: the target that lists
  # it, else the one that builds the source of the same name, else its folder'"'"'s libraries.
  # Headers alone that an interface library lists belong to it.
  function library(path,   source) {
    if (path in compiled) return compiled[path]
    source = path; sub(/\.h$/, ".cpp", source)
    if (source in compiled) return compiled[source]
    if (path in declared) return declared[path]
    if (path in module_of) return module_of[path]
    return libraries_in[folder(path)]
  }
  # The targets whose link lists hold a file to account: those that build it (or the source
  # of its name). A header of its own is built only inside the files that include it, so it
  # answers to each of their targets, or to its library when nothing includes it.
  function context(path,   source, found, n, from, i) {
    if (path in compiled) return compiled[path]
    source = path; sub(/\.h$/, ".cpp", source)
    if (source in compiled) return compiled[source]
    if (path in contexts) return contexts[path]
    contexts[path] = ""
    n = split(includers[path], from, " ")
    for (i = 1; i <= n; ++i) found = found " " context(from[i])
    if (found !~ /[^ ]/) found = library(path)
    return contexts[path] = found
  }
  # Marks every target that <from> reaches through its link list, itself included.
  function reach(from, target,   n, next_ones, i) {
    if ((from, target) in reaches) return
    reaches[from, target] = 1
    n = split(links[target], next_ones, " ")
    for (i = 1; i <= n; ++i) reach(from, next_ones[i])
  }
  # The targets of <froms> that reach none of <tos>.
  function unreached(froms, tos,   nf, nt, f, t, i, j, ok, missed) {
    nf = split(froms, f, " "); nt = split(tos, t, " ")
    for (i = 1; i <= nf; ++i) {
      if (!(f[i] in done)) { reach(f[i], f[i]); done[f[i]] = 1 }
      ok = 0
      for (j = 1; j <= nt && !ok; ++j) ok = (f[i], t[j]) in reaches
      if (!ok && index(missed " ", " " f[i] " ") == 0) missed = missed " " f[i]
    }
    return missed
  }
  END {
    if (targets == 0) { print "No targets in link_layers.txt: cmake/Vosk.cmake writes it."; exit 1 }
    for (path in present)
      if (path ~ /\.cpp$/ && !(path in compiled) && !(path in module_of)) {
        # A source that is only included elsewhere, or built by nothing (a fuzz target or test
        # left out of every list), is never compiled as what it says it is.
        printf "%s: no target of the build compiles it\n", path
        orphan[path] = 1; ++faults
      } else if (context(path) !~ /[^ ]/) {
        printf "%s: no target of the build compiles it or its folder\n", path
        orphan[path] = 1; ++faults
      }
    for (i = 1; i <= n; ++i) {
      if (file[i] in orphan || included[i] in orphan) continue
      from = context(file[i]); to = library(included[i])
      if ((missed = unreached(from, to)) != "") {
        printf "%s:%s: includes %s (%s), not linked by %s\n", file[i], line[i], included[i],
          names(to), names(missed)
        ++faults
      }
    }
    # A forward declaration of a class that only libraries out of reach define names a type of
    # a layer above (or beside) its own.
    for (i = 1; i <= m; ++i) {
      k = split(definers[declared_name[i]], where, " ")
      if (k == 0) continue
      from = context(declarer[i]); missed = ""; owners = ""
      for (j = 1; j <= k; ++j) {
        if (where[j] == declarer[i]) { missed = ""; break }
        owners = owners " " library(where[j])
        if ((missed = unreached(from, library(where[j]))) == "") break
      }
      if (missed != "") {
        printf "%s:%s: declares %s, which only %s defines (%s), not linked by %s\n", declarer[i],
          declared_at[i], declared_name[i], names(definers[declared_name[i]]), names(owners),
          names(missed)
        ++faults
      }
    }
    if (faults) { printf "%d layering fault(s).\n", faults; exit 1 }
    printf "Layers: all %d includes and %d class declarations reach a library their targets link.\n",
      n, m
  }' "$scratch/files.txt" "$scratch/link_layers.txt" "$scratch/classes.txt" "$scratch/includes.txt"
