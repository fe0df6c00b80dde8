#!/usr/bin/env node
// Kovrel's PDF generator: renders a KSeF invoice (FA(3), FA(2)) or a UPO receipt as PDF.
//   node generate-pdf-wrapper.mjs <invoice|upo> <input> <output> [json]
import { BATCH_OPTION, main } from './lib/cli.mjs';

const args = process.argv.slice(2);
const code = await main(args);
if (code === 0 && args[0] !== BATCH_OPTION) {
    // The file is complete and in place, and nothing was written to the console: ending here
    // spares tearing down the engine's heap, a twentieth of a single document's run.
    process.exit(0);
}
process.exitCode = code;
