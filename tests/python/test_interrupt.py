"""Ctrl-C during a build: the build stops at its next check and the interpreter raises
KeyboardInterrupt, then builds again as before."""

import signal
import subprocess
import sys
import textwrap

import pytest

from conftest import golden

SCRIPT = textwrap.dedent("""
    import sys, korvane2
    base = korvane2.Parameters.read(sys.argv[1])
    small = base.replace(NRing=1, N30=12)
    before = korvane2.build(small).files
    # One ring of 400000 bodies: a build of a minute and more, far longer than the parent
    # takes to send SIGINT.
    large = base.replace(NRing=1, N30=400000, Itab=0)
    try:
        print("building", flush=True)
        korvane2.build(large)
        print("finished")
    except KeyboardInterrupt:
        print("interrupted")
    print("again", korvane2.build(small).files == before)
""")


def test_ctrl_c_stops_a_build_and_the_interpreter_goes_on():
    child = subprocess.Popen([sys.executable, "-c", SCRIPT, str(golden("three_rings_with_table") / "Korvane2.dat")],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert child.stdout.readline() == "building\n"
    # Let the build get under way (it runs far longer than this), then press Ctrl-C. A
    # build that did not stop would keep the test running into CTest's time limit.
    with pytest.raises(subprocess.TimeoutExpired):
        child.wait(timeout=0.5)
    child.send_signal(signal.SIGINT)
    out, err = child.communicate()
    assert child.returncode == 0, err
    assert out.splitlines() == ["interrupted", "again True"]
