#!/usr/bin/env bash
# Headless chromium as the tests, the benchmark and the pictures open the page of
# korvane2-inspect --html: drawn in software (SwiftShader, for machines without a GPU),
# without the sandbox (which root cannot have), with its profile in a folder of its own.
#
#   bash tools/headless-chromium.sh PROFILE-FOLDER [CHROMIUM-OPTION ...] URL
set -euo pipefail
profile="$1"
shift
exec chromium --headless --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
  --user-data-dir="$profile" "$@"
