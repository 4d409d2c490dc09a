#!/usr/bin/env bash
# Short fuzz run for CI: every harness for 100000 inputs or 10 seconds,
# whichever comes first. Non-zero exit on a finding.
exec "$(dirname "${BASH_SOURCE[0]}")/run_harnesses.sh" "${QUORVA_FUZZ_RUNS:-100000}" "${QUORVA_FUZZ_SECONDS:-10}"
