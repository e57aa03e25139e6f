// The sound library; its slots come with the sound work.
