"""The guide's sweep map is what docs/sweep/make-map.sh draws now."""

import os
import subprocess
from pathlib import Path

SWEEP = Path(__file__).resolve().parents[2] / "docs" / "sweep"


def test_the_guides_sweep_map_is_what_the_script_draws_now(tmp_path):
    made = tmp_path / "sweep-map.svg"
    subprocess.run(["bash", str(SWEEP / "make-map.sh"), str(made)], check=True, env=os.environ)
    assert made.read_bytes() == (SWEEP / "sweep-map.svg").read_bytes(), \
        "docs/sweep/sweep-map.svg is stale: run bash tools/make-pictures.sh"
    assert "(../docs/sweep/sweep-map.svg)" in (SWEEP.parent / "guide.md").read_text() or \
        "(sweep/sweep-map.svg)" in (SWEEP.parent / "guide.md").read_text()
