"""`make run`, the README's first command, as a new user runs it: Exit chosen
at the main menu from keys piped in."""
import os
import subprocess


def test_make_run_shows_the_main_menu_and_exits_with_status_0():
    source, build = os.environ["LAMSO5_SOURCE"], os.environ["LAMSO5_BUILD"]
    run = subprocess.run(["make", "-C", source, "run", f"BUILD={build}", "JOBS=2"],
                         input=b"5", capture_output=True, timeout=500)
    screen = run.stdout.decode("utf-8", "replace")
    assert run.returncode == 0, run.stderr.decode("utf-8", "replace")[-2000:]
    for text in ("MAIN MENU", "Exit - Return to DOS", "Selection", "Stop - Program terminated."):
        assert text in screen, text
    # It started in examples/, where the instructions file is.
    assert f"cd examples && {build}/src/app/lamso5" in screen
