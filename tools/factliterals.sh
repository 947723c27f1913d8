#!/usr/bin/env bash
# Finds a fact written as a bare literal outside the table that owns it (a device code, a motor
# type, ...). Each file in tools/factliterals/ holds rows of three tab-separated columns:
#   extended regex    files allowed to hold it (space-separated globs)    what the fact is
# Lines starting with # are comments. Exits 1 and lists every hit outside the allowed files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
layers=(core db devices plans setup run reports app amplifier)
status=0
shopt -s nullglob
for table in tools/factliterals/*.tsv; do
    while IFS=$'\t' read -r pattern allowed what; do
        [[ -z "$pattern" || "$pattern" == \#* ]] && continue
        while IFS= read -r hit; do
            file=${hit%%:*}
            permitted=0
            for glob in $allowed; do
                # shellcheck disable=SC2053
                [[ "$file" == $glob ]] && permitted=1
            done
            if ((permitted == 0)); then
                echo "$hit    <- $what (belongs in: $allowed)"
                status=1
            fi
        done < <(grep -rnE --include='*.cpp' --include='*.h' -- "$pattern" "${layers[@]}" || true)
    done < "$table"
done
exit $status
