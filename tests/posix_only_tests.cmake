# The unit test files that the Windows build leaves out, each for what it needs that Windows
# does not have. What they test of the shared code runs in the Linux build; what differs on
# Windows (the atomic replace, folders, links, the instance guard, UTF-8 paths) is tested by
# platform_test.cpp in both.
set(QM54_POSIX_ONLY_TESTS
  # fork() and waitpid(): a child ends itself between the steps of the save
  atomic_file_test.cpp
  save_crash_test.cpp
  # unprivileged.h: permission bits and a change of user id
  backup_store_test.cpp
  startup_rules_test.cpp
  # open_memstream() stands in for the tool's standard output
  cli_json_args_test.cpp
  # pseudo-terminals (pty_pair.h): the termios driver, the link over it and the port diagnosis
  port_check_test.cpp
  radio_port_test.cpp
  rs_drv_test.cpp
  safeguards_test.cpp
  # a sysfs tree of symbolic links, which Wine does not make; Windows finds its ports elsewhere
  port_discovery_test.cpp
  # BSD sockets (loopback_peer.h): the network port, not in the Windows build
  net_port_test.cpp
)
