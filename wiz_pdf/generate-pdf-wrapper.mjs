#!/usr/bin/env node
// Kovrel's PDF generator: renders a KSeF invoice (FA(3), FA(2)) or a UPO receipt as PDF.
//   node generate-pdf-wrapper.mjs <invoice|upo> <input> <output> [json]
//   node generate-pdf-wrapper.mjs --batch
import { BATCH_OPTION, main } from './lib/cli.mjs';

const args = process.argv.slice(2);
if (args.length === 1 && args[0] === BATCH_OPTION) {
    const { runBatch } = await import('./lib/batch.mjs');
    process.exitCode = await runBatch();
} else {
    const code = await main(args);
    if (code === 0) {
        // The file is complete and in place, and nothing was written to the console: ending here
        // spares tearing down the engine's heap.
        process.exit(0);
    }
    process.exitCode = code;
}
