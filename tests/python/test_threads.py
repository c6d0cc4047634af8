"""Sweeps and flights on several Python threads: a Ctrl-C stops only the
sweep it interrupts, and leaving the interpreter while daemon threads fly
ends the process cleanly."""

import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest


def python(code, **keywords):
    return subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)), **keywords)


# A second thread sweeps while the main thread's sweep is interrupted; its
# rows must still be the whole sweep's, as another run gives them afterwards.
TWO_SWEEPS = """
    import threading, boomerang
    grid = dict(velocity="10:40:0.005", aim="0:45:5", tilt="5:15:5", jobs=2{best})
    result = {{}}
    def other():
        try:
            result["rows"] = boomerang.sweep(**grid)
        except BaseException as error:
            result["rows"] = error
    thread = threading.Thread(target=other)
    thread.start()
    print("flying", flush=True)
    try:
        boomerang.sweep(velocity="0:50:0.01", aim="0:45", tilt="0:45", jobs=2)
        print("the main sweep was not stopped")
    except KeyboardInterrupt:
        print("main stopped", thread.is_alive(), flush=True)
    thread.join()
    rows = result["rows"]
    if isinstance(rows, BaseException):
        print("other failed:", repr(rows))
    else:
        print("other", len(rows), rows.equals(boomerang.sweep(**grid)))
"""


@pytest.mark.parametrize("best", ["", ", best=5, refine=True"])
def test_ctrl_c_stops_only_the_sweep_of_the_main_thread(best):
    child = python(TWO_SWEEPS.format(best=best))
    assert child.stdout.readline() == "flying\n"
    time.sleep(0.4)
    child.send_signal(signal.SIGINT)
    out, err = child.communicate(timeout=120)
    lines = out.splitlines()
    assert lines[0] == "main stopped True", (out, err)
    count = 5 if best else 6001 * 10 * 3
    assert lines[1:] == [f"other {count} True"], (out, err)
    assert child.returncode == 0, err


# Daemon threads in sweeps and flights (a sweep's own threads among them)
# when the main thread leaves, each process at another moment of them.
DAEMONS = """
    import sys, threading, time, boomerang
    def sweeps():
        while True:
            boomerang.sweep(velocity="0:50:0.05", aim="0:45:5", jobs=2)
    def best():
        while True:
            boomerang.sweep(velocity="10:40:0.5", aim="0:45:5", best=2, refine=True, jobs=2)
    def flights():
        while True:
            boomerang.fly(velocity=40, aim=2)
    for target in (sweeps, best, flights, flights):
        threading.Thread(target=target, daemon=True).start()
    time.sleep({delay})
"""


def test_leaving_with_daemon_threads_in_flight_ends_cleanly():
    children = [python(DAEMONS.format(delay=0.2 + 0.037 * i)) for i in range(20)]
    ends = []
    for child in children:
        try:
            _, err = child.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            child.kill()
            _, err = child.communicate()
        ends.append((child.returncode, err))
    assert ends == [(0, "")] * 20
