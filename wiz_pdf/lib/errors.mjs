// A failure caused by the caller's input (arguments, file, document). Its message is what the
// user sees: one line, no stack trace.
export class InputError extends Error {
    constructor(message, options) {
        super(message, options);
        this.name = 'InputError';
    }
}
