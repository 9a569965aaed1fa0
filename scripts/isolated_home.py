"""The environment a run of the bar gets when it must read and write nothing of the user's: HOME
and the XDG folders inside one folder of its own, with a private runtime folder, and no debug
output asked for. Shared by the scripts that run the bar that way (benchmarks/idle-cost,
scripts/startup-order)."""

import os


def isolated_environment(home):
    environment = dict(os.environ)
    runtime = os.path.join(home, "run")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    environment.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": runtime,
    })
    environment.pop("VORLANE_DEBUG", None)
    return environment
