#!/usr/bin/env bash
# Installs clang and libFuzzer (Debian's clang runtime) for the fuzz targets,
# on top of scripts/install-deps.sh. Idempotent like it.
set -euo pipefail

PACKAGES=(clang libclang-rt-dev)

bash "$(dirname "$0")/apt-install.sh" install-fuzz-deps "${PACKAGES[@]}"
