"""Builds the lpt module against the installed liblpt, which pkg-config finds
(lpt.pc; PKG_CONFIG_PATH for one installed under a prefix of its own). On
Python's stable ABI: the one build loads in every Python from 3.9 on."""
import shlex
import subprocess
import tempfile

from setuptools import Extension, setup


def pkg_config(*args):
    try:
        out = subprocess.run(["pkg-config", *args, "lpt"], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise SystemExit("lpt: liblpt is not found by pkg-config (install the LPT suite, or set "
                         "PKG_CONFIG_PATH to the folder that holds lpt.pc): %s" % e)
    return shlex.split(out)


def flags(prefix, words):
    return [w[len(prefix):] for w in words if w.startswith(prefix)]


cflags, libs = pkg_config("--cflags"), pkg_config("--libs")
libdirs = flags("-L", libs)
version = pkg_config("--modversion")[0]
# A liblpt outside the linker's own folders is found at run time through its folder.
system = ("/usr/lib", "/lib", "/usr/local/lib")
runtime = [d for d in libdirs if not d.startswith(system)]

setup(
    version=version,
    ext_modules=[Extension(
        "lpt",
        sources=["lptmodule.c", "lptevents.c"],
        include_dirs=flags("-I", cflags),
        library_dirs=libdirs,
        libraries=flags("-l", libs),
        runtime_library_dirs=runtime,
        py_limited_api=True,
    )],
    # The source may be a folder its user cannot write to (/usr/share/lpt-suite/python):
    # everything built goes elsewhere.
    options={"bdist_wheel": {"py_limited_api": "cp39"},
             "build": {"build_base": tempfile.mkdtemp(prefix="lpt-build-")},
             "egg_info": {"egg_base": tempfile.mkdtemp(prefix="lpt-egg-")}},
)
