"""pytest set-up of the inspector's Python tests: the Python packages they read files
with must be there, or the run stops at once with one message naming the missing one."""

import importlib

import pytest

REQUIRED = (("numpy", "python3-numpy"), ("h5py", "python3-h5py"), ("yt", "python3-yt"))


def pytest_configure(config):
    for module, package in REQUIRED:
        try:
            importlib.import_module(module)
        except ImportError:
            pytest.exit(f"the HDF5 read-back tests need the Python package {module}, which is missing: "
                        f"apt-get install {package} (bash tools/install-deps.sh installs it)", returncode=1)
