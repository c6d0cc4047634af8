"""Sweeps on a real Dask cluster on loopback: a scheduler and three worker
processes, one of them killed in the middle of a sweep. Every server of the
cluster (the scheduler, the workers, their dashboards) listens on 127.0.0.1
alone."""

import os
import signal
import socket
import subprocess
import sys
import threading
import time

import pandas as pd
import pytest

import boomerang

distributed = pytest.importorskip("distributed")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@pytest.fixture(scope="module")
def cluster(tmp_path_factory):
    folder = tmp_path_factory.mktemp("dask")
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path), HOME=str(folder),
                       DASK_TEMPORARY_DIRECTORY=str(folder), MPLCONFIGDIR=str(folder))
    port = free_port()
    address = f"tcp://127.0.0.1:{port}"
    dask = [sys.executable, "-m", "distributed.cli.dask_scheduler"]
    processes = [subprocess.Popen([*dask, "--host", "127.0.0.1", "--port", str(port),
                                   "--dashboard-address", "127.0.0.1:0"],
                                  env=environment, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    workers = []
    for _ in range(3):
        worker = subprocess.Popen(
            [sys.executable, "-m", "distributed.cli.dask_worker", address, "--nthreads", "1", "--nworkers", "1",
             "--no-nanny", "--host", "127.0.0.1", "--dashboard-address", "127.0.0.1:0",
             "--local-directory", str(folder)],
            env=environment, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        workers.append(worker)
    processes += workers
    client = distributed.Client(address, timeout=60)
    client.wait_for_workers(3, timeout=60)
    yield client, workers, processes
    client.close()
    for process in processes:
        if process.poll() is None:
            process.terminate()
    for process in processes:
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()


def listening_addresses(pids):
    """The local addresses of the TCP sockets that the processes listen on,
    from /proc/net/tcp and tcp6, as (address, port) in hexadecimal."""
    inodes = set()
    for pid in pids:
        folder = f"/proc/{pid}/fd"
        for fd in os.listdir(folder):
            try:
                target = os.readlink(os.path.join(folder, fd))
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[len("socket:["):-1])
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as lines:
            next(lines)
            for line in lines:
                fields = line.split()
                local, state, inode = fields[1], fields[3], fields[9]
                if state == "0A" and inode in inodes:  # 0A: listening
                    found.append(tuple(local.split(":")))
    return found


# 127.0.0.1 as /proc/net/tcp and tcp6 (as an IPv4-mapped address) write it.
LOOPBACK = {"0100007F", "0000000000000000FFFF00000100007F"}


def test_every_server_listens_on_the_loopback_alone(cluster):
    _, _, processes = cluster
    live = [process.pid for process in processes if process.poll() is None]
    assert len(live) == 4
    found = listening_addresses([os.getpid(), *live])
    # The scheduler and each worker, each with its dashboard when it has one.
    assert len(found) >= 4, found
    assert {address for address, _ in found} <= LOOPBACK, found


def test_a_cluster_sweep_equals_one_machine(cluster):
    client, _, _ = cluster
    local = boomerang.sweep(velocity="0:50:2", aim="0:45:9", tilt=[5, 10], lay_down="7")
    remote = boomerang.sweep(velocity="0:50:2", aim="0:45:9", tilt=[5, 10], lay_down="7", client=client)
    pd.testing.assert_frame_equal(local, remote)


def test_a_lost_worker_changes_nothing(cluster, monkeypatch):
    client, workers, _ = cluster
    monkeypatch.setattr(boomerang, "_THROWS_PER_TASK", 1500)
    grid = dict(velocity="20:40:0.25", aim="5:25:2", tilt="8:12:2", lay_down="7")
    local = boomerang.sweep(**grid)

    def kill_one():
        # Once work is under way on the workers, one of them dies.
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if any(len(tasks) for tasks in client.processing().values()):
                break
            time.sleep(0.02)
        time.sleep(0.3)
        workers[0].send_signal(signal.SIGKILL)

    killer = threading.Thread(target=kill_one)
    killer.start()
    remote = boomerang.sweep(**grid, client=client)
    killer.join()
    assert workers[0].wait(timeout=10) == -signal.SIGKILL
    pd.testing.assert_frame_equal(local, remote)


@pytest.mark.parametrize("keywords", [dict(best=5), dict(best=3, refine=True), dict(best=4, metric="flightTime")])
def test_a_cluster_sweep_with_best_equals_one_machine(cluster, monkeypatch, keywords):
    client, _, _ = cluster
    # Many small tasks, so that the best come from several of them.
    monkeypatch.setattr(boomerang, "_THROWS_PER_TASK", 40)
    grid = dict(velocity="10:40:2", aim="0:45:5", tilt=[5, 10, 15], lay_down="7")
    local = boomerang.sweep(**grid, **keywords)
    remote = boomerang.sweep(**grid, **keywords, client=client)
    assert len(local) == keywords["best"]
    pd.testing.assert_frame_equal(local, remote)
