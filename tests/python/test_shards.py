"""Grids flown in slices by separate processes, as a batch scheduler runs
them, and put together through boomerang-explore --from; and the module's
best and refined throws, which are the explorer's own."""

import io
import os
import subprocess

import numpy as np
import pandas as pd
import pytest

import boomerang
from conftest import BIN

EXPLORER = os.path.join(BIN, "boomerang-explore")
# Velocity 0 fails at once: the rows include failures.
GRID = ["--velocity", "0:40:2", "--aim", "0:45:5", "--tilt", "5:15:5"]


def explorer(*arguments, stdin=None):
    result = subprocess.run([EXPLORER, *arguments], input=stdin, capture_output=True, text=True, check=False)
    assert result.returncode == 0, result.stderr
    return result.stdout


def parallel(tmp_path, *arguments):
    """GNU parallel with a home of its own, its output in input order."""
    environment = dict(os.environ, HOME=str(tmp_path), LC_ALL="C")
    result = subprocess.run(["parallel", "--will-cite", "--halt", "now,fail=1", *arguments],
                            capture_output=True, text=True, env=environment, check=False)
    assert result.returncode == 0, result.stderr
    return result.stdout


def test_gnu_parallel_shards_put_together_are_the_whole_run(tmp_path):
    whole = explorer(*GRID)
    shards = [str(k) for k in range(1, 8)]
    # Each shard a process of its own, with its own jobs, into a file of its own.
    command = f"'{EXPLORER}' {' '.join(GRID)} --jobs {{= $_ = $_ % 3 + 1 =}} --shard {{}}/7 > '{tmp_path}'/shard-{{}}.csv"
    parallel(tmp_path, "-j", "4", command, ":::", *shards)
    outputs = [(tmp_path / f"shard-{k}.csv").read_text() for k in shards]
    # Each opens with its shard line, then the header.
    assert all(output.startswith("# boomerang-explore grid=") for output in outputs)
    parts = [output.split("\n", 1)[1] for output in outputs]
    header = boomerang._core.CSV_HEADER
    assert all(part.startswith(header) for part in parts)
    assert header + "".join(part[len(header):] for part in parts) == whole
    merged = "".join(outputs)
    assert explorer("--from", "-", stdin=merged) == whole
    for options in (["--best", "5"], ["--best", "3", "--refine"], ["--json"]):
        assert explorer("--from", "-", *options, stdin=merged) == explorer(*GRID, *options), options


def test_gnu_parallel_output_in_order_merges_through_a_pipe(tmp_path):
    # parallel -k keeps the shards' output in their order, headers and all.
    merged = parallel(tmp_path, "-k", "-j", "3", EXPLORER, *GRID, "--shard", "{}/5", ":::", "1", "2", "3", "4", "5")
    assert explorer("--from", "-", "--best", "5", stdin=merged) == explorer(*GRID, "--best", "5")


def explorer_frame(*arguments):
    return pd.read_csv(io.StringIO(explorer(*arguments)), keep_default_na=False, na_values=[""])


@pytest.mark.parametrize("keywords,options", [
    (dict(best=5), ["--best", "5"]),
    (dict(best=200), ["--best", "200"]),
    (dict(best=4, refine=True), ["--best", "4", "--refine"]),
])
def test_best_and_refine_are_the_explorers_rows(keywords, options):
    from test_sweep import assert_same_rows

    result = boomerang.sweep(velocity="0:40:2", aim="0:45:5", tilt="5:15:5", **keywords)
    expected = explorer_frame(*GRID, *options)
    assert 0 < len(expected) <= keywords["best"]
    assert_same_rows(result, expected)
    assert result["returnDistance"].is_monotonic_increasing


def test_best_rows_read_back_rank_as_the_sweep():
    # The core of a cluster sweep with best: the columns of slices' best
    # throws, ranked here, equal the explorer's --best.
    from test_sweep import assert_same_rows

    ranges = {"velocity": "0:40:2", "aim": "0:45:5", "tilt": "5:15:5"}
    size, _ = boomerang._core.grid_count(ranges, {})
    slices = [boomerang._core.sweep(ranges, {}, first, 37, 1, best=5, starts=True) for first in range(0, size, 37)]
    ranked = boomerang._core.sweep(ranges, {}, 0, size, 0, best=5, rows=boomerang._concatenate(slices))
    assert_same_rows(boomerang._frame(ranked), explorer_frame(*GRID, "--best", "5"))
    with pytest.raises(ValueError, match="not the columns of a sweep"):
        boomerang._core.sweep(ranges, {}, 0, size, 0, best=5, rows={"numbers": np.zeros((2, 3))})


@pytest.mark.parametrize("best", [None, 5])
def test_ctrl_c_stops_a_sweep_at_once(best):
    import signal
    import sys
    import time

    code = (
        "import sys, boomerang\n"
        "print('flying', flush=True)\n"
        "try:\n"
        f"    boomerang.sweep(velocity='0:50:0.01', aim='0:45', tilt='0:45', jobs=2, best={best!r})\n"
        "except KeyboardInterrupt:\n"
        "    print('stopped', flush=True)\n"
        "    sys.exit(3)\n"
    )
    child = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, text=True,
                             env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
    assert child.stdout.readline() == "flying\n"
    time.sleep(0.5)
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=30)
    assert (child.returncode, out) == (3, "stopped\n")
