# When a video started and ended, and when the menu music started after it,
# from an strace log (-f -ttt, openat, write, pread64) of a run on the real
# clock: the times at which the game writes its "video-start" and "video-end"
# trace lines and reads the menu music (from the data pack, at its entry's
# offset, or as a loose file).
#
#   python3 video_timing.py STRACE PACK VIDEO FRAMES RATE [MUSIC_SECONDS]
#
# VIDEO is the name as the trace writes it (vids\intro.MPG); FRAMES at RATE a
# second put its last frame. The end must come within 2 s of the last frame,
# and the music within 2 s of the end. A full-screen video stops the music,
# so it must start after the end. A video in a page plays beside the music,
# which goes on from page to page: given MUSIC_SECONDS (the tune's length),
# the music may also have started before the video, as long as it is still
# playing 2 s after the end.
import re
import struct
import sys

MUSIC = b'DATA\\IDC\\SOUNDS\\MENU.VAG'


def music_offset(pack_path):
    # A count, then 76-byte entries (name, hash, offset, size).
    pack = open(pack_path, 'rb').read()
    for i in range(struct.unpack_from('<i', pack, 0)[0]):
        name = pack[4 + 76 * i:4 + 76 * i + 64].split(b'\0')[0]
        if name.upper() == MUSIC:
            return struct.unpack_from('<I', pack, 4 + 76 * i + 68)[0]
    return None


def timings(strace_path, offset, video):
    # strace writes a backslash of the traced bytes as two.
    written = video.replace('\\', '\\\\')
    start = end = music = None
    music_before = None  # the last start of the music before the end
    for line in open(strace_path, errors='replace'):
        m = re.match(r'\d+\s+(\d+\.\d+)\s+(\w+)\((.*)', line)
        if not m:
            continue
        t, call, args = float(m.group(1)), m.group(2), m.group(3)
        if call == 'write' and 'video-start ' + written + '\\n' in args and start is None:
            start = t
        if call == 'write' and 'video-end ' + written + '\\n' in args and end is None:
            end = t
        read_music = (call == 'openat' and re.search(r'menu\.vag', args, re.I)) or \
            (call == 'pread64' and offset is not None and re.search(r', %d\) = ' % offset, args))
        if read_music and end is None:
            music_before = t
        if read_music and end is not None and music is None:
            music = t
    return start, end, music, music_before


def main():
    strace_path, pack_path, video = sys.argv[1], sys.argv[2], sys.argv[3]
    frames, rate = int(sys.argv[4]), float(sys.argv[5])
    music_seconds = float(sys.argv[6]) if len(sys.argv) > 6 else None
    start, end, music, music_before = timings(strace_path, music_offset(pack_path), video)
    assert start is not None, '%s never started' % video
    assert end is not None, '%s never ended' % video
    played = end - start
    last_frame = frames / rate
    print('%s: ended %.2f s after it started (last frame at %.2f s); music %.2f s after the end'
          % (video, played, last_frame, (music - end) if music else -1))
    assert played <= last_frame + 2.0, '%s held its last frame: it ended %.2f s after it started' % (video, played)
    if music_seconds is not None and music_before is not None and (music is None or music - end > 2.0):
        print('the menu music started %.2f s before the end and plays on' % (end - music_before))
        assert end + 2.0 - music_before < music_seconds, \
            'the menu music that started %.2f s before the end of %s was over by then' % (end - music_before, video)
        return
    assert music is not None, 'the menu music never started after %s' % video
    assert music - end <= 2.0, 'the menu music started %.2f s after %s ended' % (music - end, video)


if __name__ == '__main__':
    main()
