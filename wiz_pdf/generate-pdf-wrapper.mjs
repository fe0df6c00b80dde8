#!/usr/bin/env node
// Kovrel's PDF generator: renders a KSeF invoice (FA(3), FA(2)) or a UPO receipt as PDF.
//   node generate-pdf-wrapper.mjs <invoice|upo> <input> <output> [json]
import { main } from './lib/cli.mjs';

process.exitCode = await main(process.argv.slice(2));
