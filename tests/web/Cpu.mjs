// What a process tree has used of the processor, read from /proc: for the
// measuring scripts, never for a test's verdict.
import { readFileSync, readdirSync } from 'node:fs';

const kTicksPerSecond = 100;  // USER_HZ on Linux

// CPU seconds used so far by the process and all its descendants.
export function treeCpuSeconds(rootPid) {
  const parents = new Map();
  const used = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      used.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // the process ended meanwhile
    }
  }
  let ticks = 0;
  for (const [pid, t] of used) {
    for (let p = pid; p > 1; p = parents.get(p) ?? 0) {
      if (p === rootPid) {
        ticks += t;
        break;
      }
    }
  }
  return ticks / kTicksPerSecond;
}
