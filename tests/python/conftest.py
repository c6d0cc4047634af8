"""The module's tests: they run against the built module (PYTHONPATH) and the
built tools (BOOMERANG_BIN), whatever is installed on the machine."""

import os
import subprocess

import pytest

BIN = os.environ.get("BOOMERANG_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build", "bin"))


def run_tool(name, *arguments):
    """The tool's standard output; its exit status must be 0."""
    result = subprocess.run([os.path.join(BIN, name), *arguments], capture_output=True, text=True, check=False)
    assert result.returncode == 0, result.stderr
    return result.stdout


@pytest.fixture
def tool():
    return run_tool
