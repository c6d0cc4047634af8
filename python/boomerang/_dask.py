"""Sweeps on a Dask cluster: the grid in tasks of about a second each,
flown on the workers, gathered in grid order."""

from __future__ import annotations

from typing import Any, Callable

from . import _core


def _fly_slice(ranges: dict, axes: dict, first: int, count: int) -> dict:
    # One worker thread per task: Dask runs as many tasks at once as a worker has threads.
    return _core.sweep(ranges, axes, first, count, 1)


def _best_of_slice(ranges: dict, axes: dict, options: dict, first: int, count: int) -> dict:
    # The throws of the slice that the ranking keeps (for refine, its starts).
    return _core.sweep(ranges, axes, first, count, 1, starts=True, **options)


def _map_slices(client: Any, task: Callable, leading: list, size: int, per_task: int, progress: bool) -> list:
    """`task` on each slice of per_task throws, after the `leading` arguments;
    its results in grid order. Deterministic keys: a task lost with its
    worker is run again elsewhere and gives the same result."""
    firsts = list(range(0, size, per_task))
    counts = [min(per_task, size - first) for first in firsts]
    n = len(firsts)
    futures = client.map(task, *[[argument] * n for argument in leading], firsts, counts, pure=True, retries=3)
    if progress:
        from distributed import progress as show_progress

        show_progress(futures)
    return client.gather(futures)


def sweep_on_cluster(client: Any, ranges: dict, axes: dict, size: int, per_task: int, progress: bool) -> dict:
    from . import _concatenate

    return _concatenate(_map_slices(client, _fly_slice, [ranges, axes], size, per_task, progress))


def best_on_cluster(
    client: Any, ranges: dict, axes: dict, options: dict, size: int, per_task: int, progress: bool, jobs: int
) -> dict:
    """The best rows of each task, then ranked (and refined) in this process
    as the explorer ranks rows read back: equal to the sweep on one machine."""
    from . import _concatenate

    # In grid order: equals among the best keep the order of the grid.
    starts = _concatenate(_map_slices(client, _best_of_slice, [ranges, axes, options], size, per_task, progress))
    return _core.sweep(ranges, axes, 0, size, jobs, rows=starts, **options)
