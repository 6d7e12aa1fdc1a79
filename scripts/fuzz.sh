#!/usr/bin/env bash
# Builds one libFuzzer harness with clang under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs it for a given time, starting from its seed corpus:
#
#   scripts/fuzz.sh theme_loader 600      # LoadThemeFile on arbitrary theme files
#   scripts/fuzz.sh bmp_decoder 600       # Picture::fromBmp on arbitrary bytes
#   scripts/fuzz.sh form_reader 600       # FormFile::parse on arbitrary form files
#   scripts/fuzz.sh design_host 600       # a form loaded into the design surface, each button resized
#   scripts/fuzz.sh autorun_parser 600    # parseAutorun and the command-line splitter on arbitrary bytes
#   scripts/fuzz.sh shortcut_reader 600   # readShortcut (liblnk) on arbitrary bytes
#   scripts/fuzz.sh journal_reader 600    # a repair journal as a stick may hold it, and undo's plan for it
#   scripts/fuzz.sh program_icon 600      # a Windows program's icon resources, and whether it looks like a folder
#
# New inputs the fuzzer finds go to build/fuzz/work_<harness>/ (the committed seeds stay as they
# are); a crash, leak or sanitizer report stops the run, leaves its input in
# build/fuzz/findings_<harness>/ and makes the script fail. Copy a reproducer into
# fuzz/repro_theme/, fuzz/repro_bmp/, fuzz/repro_form/, fuzz/repro_autorun/ or
# fuzz/repro_shortcut/ or fuzz/repro_icon/ to keep it in the normal test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 2 ]]; then
    echo "usage: scripts/fuzz.sh theme_loader|bmp_decoder|form_reader|design_host|autorun_parser|shortcut_reader|journal_reader|program_icon SECONDS" >&2
    exit 2
fi
harness=${1#fuzz_}
seconds=$2
case "$harness" in
    theme_loader) corpus=fuzz/corpus_theme ;;
    bmp_decoder) corpus=fuzz/corpus_bmp ;;
    form_reader|design_host) corpus=fuzz/corpus_form ;;
    autorun_parser) corpus=fuzz/corpus_autorun ;;
    shortcut_reader) corpus=fuzz/corpus_shortcut ;;
    journal_reader) corpus=fuzz/corpus_journal ;;
    program_icon) corpus=fuzz/corpus_icon ;;
    *) echo "scripts/fuzz.sh: unknown harness '$1' (see the list above)" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "scripts/fuzz.sh: SECONDS must be a whole number" >&2; exit 2; }

folder=${VANTREL_FUZZ_BUILD:-build/fuzz}
cmake -S . -B "$folder" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTREL_FUZZ=ON -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF >/dev/null
cmake --build "$folder" --target "fuzz_$harness"

work="$folder/work_$harness"
findings="$folder/findings_$harness"
mkdir -p "$work" "$findings"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
"$folder/fuzz/fuzz_$harness" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$corpus"
