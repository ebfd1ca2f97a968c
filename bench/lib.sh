# The benchmarks' targets: each is printed with what was measured against
# it, and a script ends with targets_met, which fails when one was missed.
# Sourced, not run.
TARGETS_MISSED=0

# within_target WHAT MEASURED LIMIT: MEASURED is at most LIMIT.
within_target() {
  report_target "$1: $2, target at most $3" awk -v m="$2" -v l="$3" 'BEGIN { exit !(m <= l) }'
}

# ratio_within_target WHAT A B LIMIT: A is at most LIMIT times B.
ratio_within_target() {
  local ratio
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
  report_target "$1: $2 / $3 = $ratio, target at most $4" \
    awk -v a="$2" -v b="$3" -v l="$4" 'BEGIN { exit !(a <= l * b) }'
}

report_target() {  # report_target LINE COMMAND...: the command says whether it was met
  local line=$1
  shift
  if "$@"; then
    echo "met:    $line"
  else
    echo "MISSED: $line"
    TARGETS_MISSED=$((TARGETS_MISSED + 1))
  fi
}

targets_met() {
  [ "$TARGETS_MISSED" -eq 0 ] && return 0
  echo "$TARGETS_MISSED target(s) missed" >&2
  return 1
}
