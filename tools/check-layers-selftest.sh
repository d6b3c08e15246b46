#!/usr/bin/env bash
# The layer check must fail on a breach, or its passing on the real tree says nothing: a tree of
# three files against the real table, with an engine file that includes the game and a scene
# file that reaches SDL through a backend header.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/src/engine" "$tree/src/core" "$tree/src/scene" "$tree/src/backend/sdl"
cp "$root/docs/layout.md" "$tree/docs/"
printf '#include "core/GameCore.h"\n' >"$tree/src/engine/Scene.h"
printf '#include "engine/Scene.h"\n' >"$tree/src/core/GameCore.h"
printf '#include <SDL.h>\n' >"$tree/src/backend/sdl/SdlCanvas.h"
printf '#include "backend/sdl/SdlCanvas.h"\n' >"$tree/src/scene/MainScene.cpp"
if out=$(python3 "$root/tools/check-layers.py" "$tree"); then
  echo "check-layers passed a tree with breaches:"; echo "$out"; exit 1
fi
grep -q 'src/engine/Scene.h: includes src/core/GameCore.h (engine may not include game)' <<<"$out"
grep -q 'src/scene/MainScene.cpp: includes src/backend/sdl/SdlCanvas.h (scene may not include sdl)' <<<"$out"
grep -q 'src/scene/MainScene.cpp: reaches <SDL.h>' <<<"$out"
test "$(grep -c "^src/" <<<"$out")" -eq 3 || { echo "expected exactly three breaches:"; echo "$out"; exit 1; }
echo "check-layers: finds the breaches of a planted tree"
