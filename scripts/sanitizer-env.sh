# The environment of every sanitized run; sourced by sanitize.sh and fuzz.sh.
#
# Mesa's software driver keeps 240 bytes that only its own static data points to, and the GL
# library unloads the driver before the leak check at exit, which then reports them as leaked
# from an "<unknown module>" that no suppression can name. Preloaded, the driver is never unloaded,
# so those bytes stay reachable; every other leak is still reported, Mesa's own included. The
# sanitizer runtime then no longer comes first among the libraries, which is harmless here: the
# driver defines none of the functions the runtime takes over.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mesa_driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
if [ -f "$mesa_driver" ]; then
  export LD_PRELOAD="$mesa_driver"
fi
