#!/usr/bin/env bash
# Keeps the documents true: the options `inkblade --help` prints and the rows of the README's
# options table are the same set, no Markdown file names an option the program lacks, and no
# Markdown line carries the marks a C++ formatter leaves. Each fault is one line naming file and
# line; the status is 1 when there is any.
# usage: scripts/check-docs.sh [PROGRAM]   (default build-test/inkblade)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build-test/inkblade}
if [ ! -x "$program" ]; then
  echo "check-docs: no program at $program; build the game first or name it" >&2
  exit 2
fi

# Each option --help lists, as "name<TAB>form": "  --frames N   quit after..." gives
# "--frames<TAB>--frames N". A form and its text are two or more spaces apart.
help_options=$("$program" --help | sed -n 's/^  \(--[a-z0-9-]*\)\(.*\)$/\1\2/p' |
  sed 's/  .*$//' | awk '{ print $1 "\t" $0 }')
if [ -z "$help_options" ]; then
  echo "check-docs: $program --help printed no options" >&2
  exit 2
fi

mapfile -t markdown < <(git ls-files --cached --others --exclude-standard -- '*.md' 2>/dev/null | grep . ||
  find . -name '*.md' -not -path './build*' -not -path './.git/*' | sed 's|^\./||' | sort)

status=0
printf '%s\n' "$help_options" | awk -F '\t' -v program="$program" '
  # The options the program prints, then every Markdown file in turn.
  FNR == NR { form[$1] = $2; order[++count] = $1; next }
  FNR == 1 { fenced = 0; code = 0; inlist = 0; previous = ""; span = 0; section = "" }
  function fault(message) {
    printf "%s:%d: %s: %s\n", FILENAME, FNR, message, $0
    faults++
  }
  # Options of other programs that the documents show in their commands (--short is the
  # short mode of every benchmark program).
  function foreign(name) {
    return name == "--help" || name == "--output-on-failure" || name == "--test-dir" ||
           name == "--target" || name == "--build" || name == "--ignore-content-length" ||
           name == "--short" || name == "--no-tests" || name == "--schedule-random"
  }
  function check_option(word, where) {
    if (match(word, /^--[a-z][a-z0-9-]*/)) {
      name = substr(word, 1, RLENGTH)
      if (!(name in form) && !foreign(name))
        fault("`" name "` " where " is not an option `" program " --help` prints")
    }
  }
  {
    line = $0
    blank = line ~ /^[ \t]*$/
    match(line, /^ */)
    indent = RLENGTH
    if (line ~ /^[ \t]*```/) { fenced = !fenced; previous = line; next }
    # An indented code block starts after a blank line and runs while lines stay indented.
    if (!fenced && indent >= 4 && !blank && (previous ~ /^[ \t]*$/ || code)) code = 1
    else if (!blank) code = 0
    # Shell commands hold no Markdown code spans: an indented line with one is prose that a
    # formatter pushed right, and is checked as prose.
    if (code && !fenced && line ~ /`[^`]*`|`[^`]*$/) {
      fault("prose indented as if it were code (a code block holds no Markdown code spans)")
      code = 0
    }
    if (fenced || code) {
      if (line ~ /inkblade/) {
        n = split(line, words, /[ \t]+/)
        for (i = 1; i <= n; i++) check_option(words[i], "in this command")
      }
      previous = line
      next
    }
    if (blank) { span = 0; inlist = 0; previous = line; next }
    if (line ~ /^[ \t]*([-*+]|[0-9]+\.) /) inlist = 1
    else if (indent == 0) inlist = 0

    if (FILENAME == "README.md" && line ~ /^## /) section = line
    is_row = FILENAME == "README.md" && section == "## Options" && line ~ /^\| `--/
    if (is_row) {
      name = substr(line, 4)
      sub(/[ `].*$/, "", name)
      row[name] = FNR
      if (!(name in form)) fault("the options table documents `" name "`, which `" program " --help` does not print")
    }
    if (FILENAME == "README.md" && section == "## Options" && line ~ /^\|---/) table_line = FNR

    # Split the line into prose and code spans; a span may go on over the next line.
    prose = ""
    n = split(line, pieces, "`")
    for (i = 1; i <= n; i++) {
      inside = (i % 2 == 0) ? !span : span
      if (inside) {
        piece = pieces[i]
        if (piece ~ /[^ ] \/ [^ ]|[^ ] \/$|^\/ [^ ]/) fault("a backticked name with spaces around /")
        if (piece ~ /[a-z] - [a-z]|[a-z] -$|[a-z]-- [a-z]/) fault("a backticked name with spaces around -")
        if (piece ~ /^--[a-z]/ && !is_row) check_option(piece, "here")
        prose = prose "`x`"
      } else {
        prose = prose pieces[i]
      }
    }
    if (n % 2 == 0) span = !span
    if (span && pieces[n] ~ /\{[ ]*$/) fault("a { left at the end of a line")

    if (line ~ /^#+[^# ]/) fault("a heading without a space after its #")
    if (prose ~ /[a-z]\.(The|A|An|It|Its|In|On|Once|Each|Both|When|With|Without|If|Then|This|Escape|Options) /)
      fault("a sentence glued to the one before")
    if (prose ~ /[.:;]-[ ]*`/ || prose ~ /[.:;]- /) fault("a list item glued to the sentence before")
    if (prose ~ /[A-Za-z]\(/) fault("a parenthesis glued to the word before")
    if (prose ~ /[a-z]-- [a-z]/ || prose ~ / - (operative|player|second|up|frame|version|timeout)([^a-z]|$)/)
      fault("a word split around a hyphen")
    if (prose ~ /\{[ ]*$/) fault("a { left at the end of a line")
    if (line ~ /^[ \t]*[.:;,][ \t]*$/) fault("a line that is only punctuation")
    if (line ~ /^[ \t]*\|/ && (indent > 0 || line !~ /\|[ \t]*$/)) fault("a table row that does not start at the margin or does not close")
    if (indent >= 4 && previous !~ /^[ \t]*$/ && (!inlist || indent >= 6))
      fault("prose indented as if it were code (a code block needs a blank line before it)")
    previous = line
  }
  END {
    for (i = 1; i <= count; i++) {
      name = order[i]
      if (!(name in row)) {
        printf "README.md:%d: the options table lacks `%s` (`%s --help` prints it): add a row \"| `%s` | ... |\"\n", table_line, form[name], program, form[name]
        faults++
      }
    }
    exit faults > 0
  }
' - "${markdown[@]}" || status=1

if [ "$status" != 0 ]; then
  echo "check-docs: the README or docs/ above need mending (write Markdown by hand, never with a code formatter)."
else
  echo "check-docs: ${#markdown[@]} Markdown files agree with $program --help and read as written."
fi
exit "$status"
