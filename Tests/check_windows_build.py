"""check_windows_build.py WINDOWS_BIN LINUX_BIN SCRIPT...

Checks the Windows library's format, exports and resources, and that under Wine each script gives the same state as on
Linux. scripts/windows builds both and runs this.
"""

import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

TOLERANCE = 1e-9
RESOURCES = {
    "STRS": ["201", "32000", "32600", "32700", "32710"],
    "GSDG": ["32501"],
    "FLDR": ["128"],
    "FILE": ["32500"],
    "MDID": ["32500"],
    "3": [str(number) for number in range(1, 9)],
    "14": ["1", "I32100&96", "I32610&96", "I32611&96", "I32612&96", "I32613&96"],
    "24": ["2"],
}


def output_of(*command):
    # Files, not pipes: Wine's background processes would hold a pipe open.
    with tempfile.TemporaryFile("w+") as output, tempfile.TemporaryFile("w+") as errors:
        status = subprocess.run(command, stdout=output, stderr=errors, stdin=subprocess.DEVNULL, timeout=600).returncode
        output.seek(0)
        errors.seek(0)
        if status != 0:
            sys.exit(f"{command[0]} failed with status {status}:\n{errors.read()}")
        return output.read()


def library_faults(library):
    headers = output_of("x86_64-w64-mingw32-objdump", "-p", library)
    if "(PE32+)" not in headers:
        yield "it is not PE32+"
    exports = re.findall(r"\] (\S+)", headers.split("[Ordinal/Name Pointer] Table\n")[1].split("\n\n")[0])
    if exports != ["GetExportedFuncAddrs", "SetImportedFuncAddrs"]:
        yield f"it exports {exports}"
    listing = output_of("wrestool", "--list", library)
    found = set(re.findall(r"--type='?([^' ]+)'? --name='?([^' ]+)'? --language=(\d+)", listing))
    wanted = {(kind, name, "1033") for kind, names in RESOURCES.items() for name in names}
    for resource in sorted(found ^ wanted):
        yield f"resource {resource} is {'missing' if resource in wanted else 'unexpected'}"


def play(command, script):
    with tempfile.TemporaryDirectory(suffix=" \u0151") as folder:
        file = Path(folder) / "state.json"
        output_of(*command, script, "--state", file)
        state = json.loads(file.read_bytes())
    state["reports"] = [re.sub(r".*[/\\](zelvo_Tiling)[/\\]", r"\1/", text) for text in state["reports"]]
    state["steps"] = [step["calls"] for step in state["steps"]]
    return state


def differences(linux, windows, where):
    if isinstance(linux, dict) and isinstance(windows, dict) and linux.keys() == windows.keys():
        for key in linux:
            yield from differences(linux[key], windows[key], f"{where}.{key}")
    elif isinstance(linux, list) and isinstance(windows, list) and len(linux) == len(windows):
        for index, pair in enumerate(zip(linux, windows)):
            yield from differences(*pair, f"{where}[{index}]")
    elif linux != windows:
        if not (isinstance(linux, float) and isinstance(windows, float) and abs(linux - windows) <= TOLERANCE):
            yield f"{where} is {linux!r} on Linux and {windows!r} on Windows"


def script_faults(windows, linux, script):
    expected = play([linux / "standin-host"], script)
    if not expected["objects"]:
        yield "it places no tile"
    yield from differences(expected, play(["wine", windows / "standin-host.exe"], script), "state")


def main(windows, linux, *scripts):
    checks = {"Tiling.apx": library_faults(windows / "Tiling.apx")}
    checks |= {script.name: script_faults(windows, linux, script) for script in scripts}
    failed = 0
    for name, check in checks.items():
        faults = list(check)
        print(f"{name}: {'; '.join(faults) or 'ok'}")
        failed += bool(faults)
    print(f"windows: {len(checks) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*map(Path, sys.argv[1:])))
